#include "DefaultSoundFont.h"
#include "TestSoundFonts.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

// Writes our default SoundFont into the resources folder and the test SoundFonts into the
// test folder; or, for the tests and benchmarks that need one, a large SoundFont.
//   quavorn_soundfont_generator <resources folder> <test SoundFonts folder>
//   quavorn_soundfont_generator --large <megabytes> <file>

namespace {

template <typename Bytes>
bool WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "quavorn_soundfont_generator: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}

int main(int argc, char* argv[])
{
  const bool large = argc == 4 && std::string(argv[1]) == "--large";
  if (!large && argc != 3) {
    std::fprintf(stderr,
                 "usage: %s <resources folder> <test SoundFonts folder>\n       %s --large <megabytes> <file>\n",
                 argv[0], argv[0]);
    return 2;
  }
  try {
    if (large)
      return WriteFile(argv[3], TestSoundFonts::Large(std::stoi(argv[2]))) ? 0 : 1;
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path tests = argv[2];
    // A folder that cannot be made shows up as a file that cannot be written.
    std::error_code ignored;
    std::filesystem::create_directories(resources, ignored);
    std::filesystem::create_directories(tests, ignored);
    const bool written = WriteFile(resources / "TumboOriginal.sf2", DefaultSoundFont::Bytes()) &&
                         WriteFile(tests / "Tiny.sf2", TestSoundFonts::Tiny()) &&
                         WriteFile(tests / "TwoBanks.sf2", TestSoundFonts::TwoBanks()) &&
                         WriteFile(tests / "Truncated.sf2", TestSoundFonts::Truncated()) &&
                         WriteFile(tests / "NotASoundFont.sf2", TestSoundFonts::NotASoundFont());
    return written ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quavorn_soundfont_generator: %s\n", error.what());
    return 1;
  }
}
