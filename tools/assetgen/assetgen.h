#pragma once
// assetgen writes the whole asset root. Each family of assets has its own writer; main() runs them in
// a fixed order. Every writer must be deterministic: the same run gives the same bytes.
#include <filesystem>
#include <string>

namespace assetgen {

struct Context {
  std::filesystem::path out;   // the asset root, e.g. build/res
  std::string fontSource;      // the TrueType font copied to founts/20THCENT.TTF and used for baked words
};

// Creates the parent folders and returns out / rel.
std::filesystem::path prepare(const Context& ctx, const std::string& rel);

void writeFont(const Context& ctx);         // founts/20THCENT.TTF
void writeTexts(const Context& ctx);        // strings/strings_EN.plist
void writeBubbles(const Context& ctx);      // bubble/*.png
void writeEffects(const Context& ctx);      // play/XuLieZhen.plist + sheet, bubble/*.plist, ui/star.plist
void writeMapArt(const Context& ctx);       // map/*.png, backgrounds
void writeUi(const Context& ctx);           // ui/*.png, closeBtn.png, play/0..3.png
void writeArmatures(const Context& ctx);    // play/*_ske.json, *_tex.json and their atlas pictures
void writeSounds(const Context& ctx);       // sound/*

}  // namespace assetgen
