/*
 * Looks up display texts and fills in their single argument. Both format overloads go through
 * fill, which passes over the text once, so a "%" inside the inserted value is never taken for a
 * placeholder.
 */
#include "frame/localized_strings.h"

#include "engine/io/file_utils.h"
#include "engine/io/log.h"

namespace hexpop {
namespace {
constexpr const char* kTable = "strings/strings_EN.plist";

// "Buy %d, 100%%, %d" with 5 gives "Buy 5, 100%, %d": only the first match is filled.
std::string fill(const std::string& text, char conversion, const std::string& value) {
  std::string out;
  out.reserve(text.size() + value.size());
  bool filled = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The length check lets a "%" at the very end be copied as it is.
    if (text[i] == '%' && i + 1 < text.size()) {
      char next = text[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (next == conversion && !filled) {
        out += value;
        filled = true;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
}  // namespace

std::string LocalizedStrings::getStringByKey(const char* key) {
  if (!key) return {};
  hx::ValueMap table = hx::FileUtils::getInstance()->getValueMapFromFile(kTable);
  auto it = table.find(key);
  if (it == table.end()) return {};
  std::string text = it->second.asString();
  replaceAll(text, "\\n", "\n");
  return text;
}

void LocalizedStrings::replaceAll(std::string& subject, const std::string& from, const std::string& to) {
  // An empty search text is found at every position, so the loop would never end.
  if (from.empty()) return;
  const bool grows = to.find(from) != std::string::npos;
  size_t pos = subject.find(from);
  while (pos != std::string::npos) {
    subject.replace(pos, from.size(), to);
    pos = subject.find(from, grows ? pos + to.size() : 0);
  }
}

std::string LocalizedStrings::format(const std::string& text, int value) {
  return fill(text, 'd', std::to_string(value));
}

std::string LocalizedStrings::format(const std::string& text, const std::string& value) {
  return fill(text, 's', value);
}

}  // namespace hexpop
