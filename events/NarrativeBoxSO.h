#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"

enum class NarrativeboxHostGender { Man = 0, Woman = 1 };
inline constexpr std::array<std::string_view, 2> kHostGenderNames = {"Man", "Woman"};
inline engine::EnumInfo DescribeEnum(NarrativeboxHostGender) {
  return {"NarrativeboxHostGender", kHostGenderNames};
}

// One line the host speaks, with its voice for each host.
struct NarrativeBoxData {
  static constexpr const char* TypeName = "NarrativeBoxData";
  std::string Description;
  const engine::AudioClip* DescriptionVoice = nullptr;
  const engine::AudioClip* DescriptionVoice_Woman = nullptr;
  template <class B>
  static void Reflect(B& b) {
    b.Field("Description", &NarrativeBoxData::Description);
    b.Field("DescriptionVoice", &NarrativeBoxData::DescriptionVoice);
    b.Field("DescriptionVoice_Woman", &NarrativeBoxData::DescriptionVoice_Woman);
  }
};

// The texts of the news ticker, shown in turn and again from the first.
class NewsSubtitleSO : public SerializedBaseData {
  TOLVARIS_ASSET(NewsSubtitleSO)
 public:
  std::vector<std::string> Subtitles;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Subtitles", &NewsSubtitleSO::Subtitles);
  }
};

// A narrative box: a news programme whose host speaks typed lines.
class NarrativeBoxSO : public SerializedBaseData {
  TOLVARIS_ASSET(NarrativeBoxSO)
 public:
  std::vector<NarrativeBoxData> Narrative;
  const NewsSubtitleSO* Subtitles = nullptr;
  // Music played when the box is entered, not looping, at this linear volume.
  const engine::AudioClip* OnNarrativeLoadMusic = nullptr;
  float OnNarrativeLoadMusicVolume = 1.0f;
  NarrativeboxHostGender HostGender = NarrativeboxHostGender::Man;
  bool RandomHostGender = true;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Narrative", &NarrativeBoxSO::Narrative);
    b.Field("Subtitles", &NarrativeBoxSO::Subtitles);
    b.Field("OnNarrativeLoadMusic", &NarrativeBoxSO::OnNarrativeLoadMusic);
    b.Field("OnNarrativeLoadMusicVolume", &NarrativeBoxSO::OnNarrativeLoadMusicVolume);
    b.Field("HostGender", &NarrativeBoxSO::HostGender);
    b.Field("RandomHostGender", &NarrativeBoxSO::RandomHostGender);
  }
};
