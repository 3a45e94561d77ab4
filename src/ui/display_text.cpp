#include "ui/display_text.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace adif2tabulon {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; its five unassigned bytes map to the
// control characters of the same value, as Windows itself maps them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    text += (code >= 0x80 && code <= 0x9F) ? QChar(kWindows1252High[code - 0x80]) : QChar(code);
  }
  return text;
}

}  // namespace

QString ForDisplay(std::string_view bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte >= 0; })) {
    return QString::fromLatin1(bytes.data(), size);
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), size));
  if (!utf8.hasError()) return text;
  return FromWindows1252(bytes);
}

std::string FileSystemBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace adif2tabulon
