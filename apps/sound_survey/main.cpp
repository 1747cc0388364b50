// sound_survey: renders every sound event of the game offline, at each useful value of its
// parameters, and prints a table of what comes out: length, peak, loudness (LUFS-M), time near
// silence, energy below 300 Hz and above 6 kHz, clicks and loop seams, then a busy mix of many
// sounds at once. Run it after changing a sound, and compare with the levels in
// tests/content/sounds.
//
//   build/apps/sound_survey/sound_survey                 the table
//   build/apps/sound_survey/sound_survey --wav FOLDER    also one WAV file per row, to listen or
//   cross-check

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/sounds/sound_list.h"
#include "engine/audio/offline_audio_renderer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_survey.h"

namespace {

constexpr const char* kUsage =
    "usage: sound_survey [--wav FOLDER] [--max-loop-seconds S]\n"
    "  Renders every sound event offline and prints its levels, bands, clicks and seams.\n"
    "  --wav FOLDER           also writes each render there as a float WAV file\n"
    "  --max-loop-seconds S   renders loops at most S seconds (default 12)\n";

// "Face/Ear" and "Room=3" become "Face_Ear_Room_3.wav".
std::string FileName(const gz::SurveyRow& row) {
  std::string name = row.path.rfind("event:/", 0) == 0 ? row.path.substr(7) : row.path;
  if (!row.varied.empty()) name += "_" + row.varied;
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) c = '_';
  return name + ".wav";
}

}  // namespace

int main(int argc, char** argv) {
  gz::SurveyDef def;
  std::string wav_folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--wav" && i + 1 < argc) {
      wav_folder = argv[++i];
      def.keep_samples = true;
    } else if (arg == "--max-loop-seconds" && i + 1 < argc) {
      char* end = nullptr;
      def.max_loop_seconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(def.max_loop_seconds > 0.0)) {
        std::fprintf(stderr,
                     "sound_survey: --max-loop-seconds wants a number of seconds above 0\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "sound_survey: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }

  gz::SoundBank bank;
  grimzel::RegisterSounds(bank);
  const std::vector<gz::SurveyRow> rows = gz::SurveyBank(bank, def);
  std::fputs(gz::FormatSurvey(rows, gz::RenderBusyMix(bank, def)).c_str(), stdout);

  int failed = 0;
  if (!wav_folder.empty()) {
    for (const gz::SurveyRow& row : rows)
      if (!gz::WriteWavFile(wav_folder + "/" + FileName(row), row.samples)) ++failed;
    if (failed > 0) {
      std::fprintf(stderr, "sound_survey: %d of %zu WAV files were not written to %s\n", failed,
                   rows.size(), wav_folder.c_str());
      return 1;
    }
    std::printf("wrote %zu WAV files to %s\n", rows.size(), wav_folder.c_str());
  }
  return 0;
}
