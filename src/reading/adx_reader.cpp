/*
 * Turns an ADX (XML) log into ADI text while it is being read. Translate feeds blocks of input to
 * Expat, whose callbacks gather the fields of one open record and append it to the caller's text
 * when its element closes, so a record may span several blocks. Each record is put on the line
 * number where its element starts in the XML, so that lines counted in the ADI text match the log.
 * Malformed XML and refused content both leave Translate as a RecordError.
 */
#include "reading/adx_reader.h"

#include <expat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reading/record_error.h"
#include "reading/translated_text.h"
#include "record/text.h"
#include "record/windows_1252.h"

namespace adif2tabulon {
namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 16;

bool NameIs(const XML_Char* name, std::string_view expected) {
  return EqualsIgnoringCase(name, expected);
}

// The value of the attribute `name` (in any case) among Expat's name, value pairs; empty if absent.
std::string_view Attribute(const XML_Char** attributes, std::string_view name) {
  // Expat ends the list with a null name. The returned view points into Expat's memory, which
  // lasts only for the callback, so StartField copies it.
  for (; attributes[0] != nullptr; attributes += 2) {
    if (NameIs(attributes[0], name)) return attributes[1];
  }
  return {};
}

// Whether `name` can stand in an ADI tag: something, and nothing that would end or split the tag.
bool IsAdiFieldName(std::string_view name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char byte) {
    return IsSpaceOrControl(byte) || byte == '<' || byte == '>' || byte == ':' || byte == ',';
  });
}

// Expat knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII itself; Windows programs also declare their
// own code page.
int OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* encoding) {
  if (!NameIs(name, "windows-1252") && !NameIs(name, "cp1252")) return XML_STATUS_ERROR;
  // Expat takes one code point for each byte value from this map. No byte starts a longer
  // sequence, so no convert function is needed.
  for (int byte = 0; byte < 256; ++byte) {
    encoding->map[byte] = FromWindows1252(static_cast<unsigned char>(byte));
  }
  encoding->data = nullptr;
  encoding->convert = nullptr;
  encoding->release = nullptr;
  return XML_STATUS_OK;
}

struct Field {
  std::string name;
  std::string value;
};

class AdxText : public TranslatedText {
 public:
  AdxText(std::istream& input, std::string_view fileName)
      : TranslatedText(input), fileName_(fileName), buffer_(kReadSize) {
    StartParser();
  }
  ~AdxText() override { XML_ParserFree(parser_); }
  AdxText(const AdxText&) = delete;
  AdxText& operator=(const AdxText&) = delete;

 protected:
  // Handles one block and returns false once the input has ended. A block may add nothing to
  // `text`, when no record closes in it. The empty read at the end is passed to Expat as the final
  // call, which is what makes it report a document cut off in the middle.
  bool Translate(std::string& text) override {
    out_ = &text;
    const std::size_t got = ReadInput(buffer_.data(), buffer_.size());
    if (XML_Parse(parser_, buffer_.data(), static_cast<int>(got), got == 0) != XML_STATUS_OK) {
      Throw();
    }
    out_ = nullptr;
    return got != 0;
  }

  // Begins again from the first line with a new parser, so the state carried between blocks must
  // be reset here too. `fields_` keeps its memory, as `fieldCount_` alone says how many entries
  // count.
  void Restart() override {
    XML_ParserFree(parser_);
    depth_ = 0;
    record_.reset();
    headerDepth_ = fieldDepth_ = 0;
    keptField_ = false;
    fieldCount_ = recordSize_ = 0;
    line_ = 1;
    lineUsed_ = false;
    refusal_.reset();
    StartParser();
  }

 private:
  void StartParser() {
    parser_ = XML_ParserCreate(nullptr);  // the encoding from the mark or the declaration
    if (parser_ == nullptr) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &AdxText::OnStart, &AdxText::OnEnd);
    XML_SetCharacterDataHandler(parser_, &AdxText::OnText);
    XML_SetStartDoctypeDeclHandler(parser_, &AdxText::OnDoctype);
    XML_SetUnknownEncodingHandler(parser_, &OnUnknownEncoding, nullptr);
    // Nothing outside the file is ever read: no external entities, no external DTD.
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }

  // A refusal stops the parser, and Expat then reports only that parsing was aborted, so the
  // refusal's own message and line go first.
  [[noreturn]] void Throw() const {
    const std::string message =
        refusal_ ? *refusal_ : std::string(XML_ErrorString(XML_GetErrorCode(parser_)));
    const auto line = refusal_ ? refusalLine_ : XML_GetCurrentLineNumber(parser_);
    throw RecordError(Error(message), static_cast<std::size_t>(line), fileName_);
  }

  // Keeps the first reason only, because Expat may still make some callbacks after being stopped.
  // Throwing is left to Translate, so that no exception passes through Expat's C code.
  void Refuse(std::string message) {
    if (refusal_) return;
    refusal_ = std::move(message);
    refusalLine_ = XML_GetCurrentLineNumber(parser_);
    XML_StopParser(parser_, XML_FALSE);
  }

  // Entities can be declared only in a document type declaration, so refusing it leaves just XML's
  // predefined entities and character references to expand.
  static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<AdxText*>(self)->Refuse("An ADX log may not hold a document type declaration");
  }

  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<AdxText*>(self)->Start(name, attributes);
  }
  static void OnEnd(void* self, const XML_Char*) { static_cast<AdxText*>(self)->End(); }
  static void OnText(void* self, const XML_Char* text, int size) {
    static_cast<AdxText*>(self)->Text(std::string_view(text, static_cast<std::size_t>(size)));
  }

  void Start(const XML_Char* name, const XML_Char** attributes) {
    if (++depth_ > kDeepestAdxNesting) {
      return Refuse("An ADX log may not nest elements more than " +
                    std::to_string(kDeepestAdxNesting) + " deep");
    }
    // Depths tell where an element stands. In ADX > RECORDS > RECORD > CALL, the record has depth
    // 3 and its field depth 4; an element inside CALL has depth 5 and is passed over here, though
    // it is still counted so that End matches it.
    if (fieldDepth_ != 0 || headerDepth_ != 0) return;  // inside a field or the header
    if (record_) {
      if (depth_ == record_->depth + 1) StartField(name, attributes);
    } else if (NameIs(name, "RECORD")) {
      record_ = OpenRecord{depth_, XML_GetCurrentLineNumber(parser_)};
      fieldCount_ = recordSize_ = 0;
    } else if (NameIs(name, "HEADER")) {
      headerDepth_ = depth_;
    }
  }

  void StartField(const XML_Char* name, const XML_Char** attributes) {
    std::string adiName;
    if (NameIs(name, "APP")) {
      // PROGRAMID "X" and FIELDNAME "Y" give APP_X_Y.
      adiName = "APP_" + std::string(Attribute(attributes, "PROGRAMID")) + '_' +
                std::string(Attribute(attributes, "FIELDNAME"));
    } else if (NameIs(name, "USERDEF")) {
      adiName = Attribute(attributes, "FIELDNAME");
    } else {
      adiName = name;
    }
    // Set even for a field that is then left out, so that its text and inner elements are skipped
    // until End meets the same depth.
    fieldDepth_ = depth_;
    // A name ADI cannot write is not one the conversion reads either.
    if (!IsAdiFieldName(adiName)) return;
    // Entries left by earlier records are used again, with the memory of their values; the vector
    // grows only when a record has more fields than those before it.
    if (fieldCount_ == fields_.size()) fields_.emplace_back();
    Field& field = fields_[fieldCount_++];
    field.name = std::move(adiName);
    field.value.clear();
    keptField_ = true;
    // The name and an allowance for the tag count as well, so a record of many empty fields also
    // reaches the limit.
    AddToRecord(field.name.size() + 16);
  }

  void Text(std::string_view text) {
    // Expat may deliver one value in several calls, so each is appended. Text of elements nested
    // inside the field is left out.
    if (!keptField_ || depth_ != fieldDepth_) return;
    AddToRecord(text.size());
    if (!refusal_) fields_[fieldCount_ - 1].value += text;
  }

  void End() {
    // The innermost open thing is tested first. An end tag at another depth, such as that of an
    // element inside a field, only lowers the depth.
    if (fieldDepth_ != 0 && depth_ == fieldDepth_) {
      fieldDepth_ = 0;
      keptField_ = false;
    } else if (headerDepth_ != 0 && depth_ == headerDepth_) {
      headerDepth_ = 0;
    } else if (record_ && depth_ == record_->depth) {
      WriteRecord();
      record_.reset();
    }
    --depth_;
  }

  void AddToRecord(std::size_t size) {
    recordSize_ += size;
    if (recordSize_ > kLongestAdxRecord) {
      Refuse("An ADX record may not be longer than " + std::to_string(kLongestAdxRecord) +
             " bytes");
    }
  }

  void WriteRecord() {
    std::string& text = *out_;
    if (line_ < record_->line) {
      text.append(record_->line - line_, '\n');
      line_ = record_->line;
    } else if (lineUsed_) {
      text += ' ';
    }
    lineUsed_ = true;
    const auto begin = fields_.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(fieldCount_);
    // Values holding '<' are written last, so a reader looking for tags has passed the plain
    // fields before it meets one: A = "x<y" and B = "z" give "<B:1>z <A:3>x<y <EOR>".
    for (auto field = begin; field != end; ++field) {
      if (field->value.find('<') == std::string::npos) WriteField(*field, text);
    }
    for (auto field = begin; field != end; ++field) {
      if (field->value.find('<') != std::string::npos) WriteField(*field, text);
    }
    text += "<EOR>";
  }

  static void WriteField(Field& field, std::string& text) {
    // Must come before the size is taken, as it can shorten the value: "a", CR, LF, "b" is 4 bytes
    // and becomes "a b" with length 3. It also keeps line ends in values from shifting the line
    // count of the text.
    ReadLineEndsAsSpaces(field.value);
    text += '<';
    text += field.name;
    text += ':';
    text += std::to_string(field.value.size());
    text += '>';
    text += field.value;
    text += ' ';
  }

  // The parser gives every line end as LF; a CR can only come from a character reference.
  static void ReadLineEndsAsSpaces(std::string& value) {
    if (value.find_first_of("\r\n") == std::string::npos) return;
    std::string spaced;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // The CR of a CR LF pair is dropped and its LF becomes the space, so the pair gives one
      // space, not two.
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
      spaced += value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
    }
    value = std::move(spaced);
  }

  struct OpenRecord {
    std::size_t depth;
    XML_Size line;
  };

  std::string fileName_;
  std::vector<char> buffer_;
  XML_Parser parser_ = nullptr;
  std::string* out_ = nullptr;
  std::size_t depth_ = 0;
  std::optional<OpenRecord> record_;
  std::size_t headerDepth_ = 0;  // 0 outside the header
  std::size_t fieldDepth_ = 0;   // 0 outside a field
  bool keptField_ = false;       // whether the open field goes into the record
  std::vector<Field> fields_;    // of the open record, the first fieldCount_ of them
  std::size_t fieldCount_ = 0;
  std::size_t recordSize_ = 0;
  XML_Size line_ = 1;      // of the text written so far
  bool lineUsed_ = false;  // whether a record stands on that line
  std::optional<std::string> refusal_;
  XML_Size refusalLine_ = 0;
};

}  // namespace

std::unique_ptr<std::streambuf> AdxAsAdi(std::istream& input, std::string_view fileName) {
  return std::make_unique<AdxText>(input, fileName);
}

}  // namespace adif2tabulon
