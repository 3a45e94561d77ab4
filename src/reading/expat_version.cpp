#include "reading/expat_version.h"

#include <expat.h>

#include <string_view>

namespace adif2tabulon {

std::string ExpatVersion() {
  std::string_view version = XML_ExpatVersion();
  constexpr std::string_view kPrefix = "expat_";
  if (version.starts_with(kPrefix)) version.remove_prefix(kPrefix.size());
  std::string text = "Expat " + std::string(version);
#ifdef ADIF2TABULON_EXPAT_DEBIAN_VERSION
  // The build's own: on Windows the source built in, on Linux the package linked when built.
  constexpr std::string_view kDebianVersion = ADIF2TABULON_EXPAT_DEBIAN_VERSION;
  if (!kDebianVersion.empty()) text += " (built with Debian's " + std::string(kDebianVersion) + ')';
#endif
  return text;
}

}  // namespace adif2tabulon
