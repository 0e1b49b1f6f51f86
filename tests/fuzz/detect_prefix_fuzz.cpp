// Fuzzes the detection of a text read a piece at a time against the detection of the whole text: a code
// decided from a first part, with a JIS escape anywhere making the text JIS where the decision says so,
// is the whole text's code; and the escape watch sees a sequence in pieces cut anywhere exactly when the
// whole text holds one. Short inputs are repeated, so that first parts long enough to decide occur.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "matching/code_convert.h"
#include "search/text_stream.h"

namespace {

using matching::CCodeConvert;
using matching::DetectedCode;
using matching::PrefixCode;

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr size_t kText = 140000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first two bytes choose where the pieces are cut; the rest, repeated, is the text.
  const size_t cut = (data[0] | data[1] << 8) % kText;
  const std::string unit(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string text;
  while (text.size() < kText) text += unit;
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  if (text.empty()) return 0;

  JisEscapeWatch whole;
  const bool escape = whole.Feed(text.data(), text.size(), true);
  JisEscapeWatch pieces;
  const size_t first = std::min(cut, text.size()), second = std::min(text.size(), first + unit.size() % 7);
  pieces.Feed(text.data(), first, false);
  pieces.Feed(text.data() + first, second - first, false);
  Check(pieces.Feed(text.data() + second, text.size() - second, true) == escape);

  const DetectedCode code = CCodeConvert::DetectCharCode(text);
  for (size_t length : {first, text.size() / 2, text.size() - 1}) {
    if (length == 0) continue;
    // An exactly sized copy: the prefix's detection cannot read the bytes behind it unseen.
    const std::string prefix = text.substr(0, length);
    const PrefixCode decided = CCodeConvert::DetectCharCodeOfPrefix(prefix.data(), prefix.size());
    if (decided.code) Check((decided.escapeMakesJis && escape ? DetectedCode::Jis : *decided.code) == code);
  }
  return 0;
}
