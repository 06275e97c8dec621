#pragma once
// Texts by key from "strings/strings_EN.plist".
#include <string>

namespace hexpop {

class LocalizedStrings {
 public:
  // The text of key with every backslash-n turned into a line break; "" for an unknown key or a
  // missing table. The table is read on each call and not kept.
  static std::string getStringByKey(const char* key);
  // Replaces every `from` in subject by `to`. The search restarts from the beginning after each
  // replacement, except when `to` contains `from`: then it goes on after the inserted text, which
  // would otherwise be found again forever.
  static void replaceAll(std::string& subject, const std::string& from, const std::string& to);
  // Fills a text's one argument: the first "%d" (or "%s") becomes the value; "%%" becomes "%"; any
  // other "%" sequence is shown as it stands. Never hands the text to printf, so a damaged or
  // modded table cannot crash the game.
  static std::string format(const std::string& text, int value);
  static std::string format(const std::string& text, const std::string& value);
};

}  // namespace hexpop
