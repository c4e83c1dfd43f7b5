// Writes the default table theme: the layout file "default.thm", the theme
// choice "VEKO.ini" and every picture of the manifest for both size
// classes, into the folder given with --out.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/themegen/ThemeGen.h"

using namespace themegen;

namespace {

// Runs in one pass: reads the options, loads the font, builds both size classes and their layouts,
// then writes the layout text, the theme choice, the pictures and at last a stamp with the number
// of picture files. The first failure prints a message and ends the run with 1, so an incomplete
// run writes no new stamp. The layouts made here also go to DrawPicture, which ties the pictures
// and the layout file to the same numbers.
bool Write(const std::string& path, const std::string& text) {
  std::string err;
  if (imagegen::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()), &err)) return true;
  std::fprintf(stderr, "themegen: %s\n", err.c_str());
  return false;
}

std::string UnixPath(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = ".", fontPath = imagegen::DefaultCjkFontPath();
  // Options come in pairs, so a last name without its value is ignored, as are unknown pairs.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    if (!std::strcmp(argv[i], "--font")) fontPath = argv[i + 1];
  }
  imagegen::Font font;
  if (!font.Load(fontPath)) {
    std::fprintf(stderr, "themegen: cannot load the font %s\n", fontPath.c_str());
    return 1;
  }
  SizeClass large = MakeSizeClass(true), medium = MakeSizeClass(false);
  ThemeLayout layL = MakeLayout(large), layM = MakeLayout(medium);
  if (!Write(out + "/default.thm", LayoutFileText(large, layL, medium, layM))) return 1;
  if (!Write(out + "/VEKO.ini", "[theme]\r\ntheme=default\r\n")) return 1;
  int files = 0;
  for (const SizeClass* sc : {&large, &medium}) {
    const ThemeLayout& lay = sc->large ? layL : layM;
    for (const ThemeImageDef& def : kThemeImages) {
      // pictures without a letter or always 'L' are written once
      if (!sc->large && def.letter != THEME_LETTER_SIZE) continue;
      Picture pic;
      if (!DrawPicture(def.id, *sc, lay, font, &pic)) {
        std::fprintf(stderr, "themegen: no drawing for %s\n", def.file);
        return 1;
      }
      std::string path = out + "/" + UnixPath(ThemeImagePath(def, "default", sc->large)), err;
      bool ok;
      if (def.kind == THEME_IMAGE_GIF) {
        std::string alpha = out + "/" + UnixPath(ThemeImagePath(def, "default", sc->large));
        // The alpha file lies beside its picture: the folder part up to the last slash stays, and
        // ThemeAlphaFile turns the bare file name into the other one.
        alpha = alpha.substr(0, alpha.rfind('/') + 1) + ThemeAlphaFile(alpha.substr(alpha.rfind('/') + 1).c_str());
        // If the first write fails the second is not tried, so err still tells of the first.
        ok = imagegen::WriteGif(path, pic.frames, &err) && imagegen::WriteGif(alpha, pic.alpha, &err);
        files += 2;
      } else {
        ok = imagegen::WriteBmp(path, pic.image, &err);
        ++files;
      }
      if (!ok) {
        std::fprintf(stderr, "themegen: %s\n", err.c_str());
        return 1;
      }
    }
  }
  if (!Write(out + "/.themegen-stamp", std::to_string(files) + " files\n")) return 1;
  return 0;
}
