#pragma once

#include <array>
#include <charconv>
#include <optional>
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
  // The studio clock when the programme begins, "HH:MM" on the 24-hour clock, so the clock
  // agrees with what the host says (an evening bulletin shows an evening hour); it runs on from
  // there while the programme plays. Empty: the player's own local time.
  std::string ProgrammeTime;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Narrative", &NarrativeBoxSO::Narrative);
    b.Field("Subtitles", &NarrativeBoxSO::Subtitles);
    b.Field("OnNarrativeLoadMusic", &NarrativeBoxSO::OnNarrativeLoadMusic);
    b.Field("OnNarrativeLoadMusicVolume", &NarrativeBoxSO::OnNarrativeLoadMusicVolume);
    b.Field("HostGender", &NarrativeBoxSO::HostGender);
    b.Field("RandomHostGender", &NarrativeBoxSO::RandomHostGender);
    b.Field("ProgrammeTime", &NarrativeBoxSO::ProgrammeTime);
  }

  // Minutes after midnight of ProgrammeTime; empty when it is not set or not a time.
  std::optional<int> ProgrammeMinutes() const { return MinutesOfDay(ProgrammeTime); }
  static std::optional<int> MinutesOfDay(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    int hours = -1, minutes = -1;
    auto read = [](std::string_view digits, int& out) {
      auto result = std::from_chars(digits.data(), digits.data() + digits.size(), out);
      return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
    };
    if (!read(text.substr(0, 2), hours) || !read(text.substr(3, 2), minutes)) return std::nullopt;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
  }

  void Validate(engine::LoadContext& context) const override {
    if (ProgrammeTime.empty() || ProgrammeMinutes()) return;
    engine::LoadContext::PathScope field(context, "ProgrammeTime");
    context.Error("expected a time of day as \"HH:MM\" (00:00 to 23:59), found \"" + ProgrammeTime +
                  "\"");
  }
};
