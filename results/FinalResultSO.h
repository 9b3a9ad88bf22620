#pragma once

#include <string>
#include <vector>

#include "core/SerializedBaseData.h"
#include "engine/Reflection.h"

// One slide of the national rankings: which ranking it is ("Inflation", "Safety", "OilExport",
// "NonOilExport", "Money", "Passport" or "FoodSafety"), its title and the picture behind it in
// each popularity band. RankEmblem is the ranking's own picture, drawn over the backdrop;
// RankCaption names what the number is (a world rank, or a rate).
struct RankingData {
  static constexpr const char* TypeName = "RankingData";
  std::string Key;
  std::string RankSubject;
  std::string RankImage_Good;
  std::string RankImage_Medium;
  std::string RankImage_Bad;
  std::string RankEmblem;
  std::string RankCaption;

  template <class B>
  static void Reflect(B& b) {
    b.Field("Key", &RankingData::Key);
    b.Field("RankSubject", &RankingData::RankSubject);
    b.Field("RankImage_Good", &RankingData::RankImage_Good);
    b.Field("RankImage_Medium", &RankingData::RankImage_Medium);
    b.Field("RankImage_Bad", &RankingData::RankImage_Bad);
    b.Field("RankEmblem", &RankingData::RankEmblem);
    b.Field("RankCaption", &RankingData::RankCaption);
  }
};

// A letter of the closing page: its salutation, its body and who signs it.
struct FinalLetterText {
  static constexpr const char* TypeName = "FinalLetterText";
  std::string Greeting;
  std::string Body;
  std::string Signature;

  template <class B>
  static void Reflect(B& b) {
    b.Field("Greeting", &FinalLetterText::Greeting);
    b.Field("Body", &FinalLetterText::Body);
    b.Field("Signature", &FinalLetterText::Signature);
  }
};

// The words of the end of the game: the six letters (the president's and the people's, in
// each popularity band), the ranking slides, the names of the eight deal grades and the texts
// a share sends. The screen takes them when it opens; the screen file keeps only its layout.
class FinalResultSO : public SerializedBaseData {
  TOLVARIS_ASSET(FinalResultSO)
 public:
  FinalLetterText Letter_President_Good;
  FinalLetterText Letter_President_Medium;
  FinalLetterText Letter_President_Bad;
  FinalLetterText Letter_People_Good;
  FinalLetterText Letter_People_Medium;
  FinalLetterText Letter_People_Bad;
  std::vector<RankingData> SlideData;
  // Indexed by TurnResultGeneralQualityStatus, best first.
  std::vector<std::string> QualityNames;
  std::string ShareSubject;
  std::string ShareText_FirstPart;
  std::string ShareText_I;
  std::string ShareText_OfState;
  std::string ShareText_DownloadLink;
  std::string ShareText_ChannelLink;

  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Letter_President_Good", &FinalResultSO::Letter_President_Good);
    b.Field("Letter_President_Medium", &FinalResultSO::Letter_President_Medium);
    b.Field("Letter_President_Bad", &FinalResultSO::Letter_President_Bad);
    b.Field("Letter_People_Good", &FinalResultSO::Letter_People_Good);
    b.Field("Letter_People_Medium", &FinalResultSO::Letter_People_Medium);
    b.Field("Letter_People_Bad", &FinalResultSO::Letter_People_Bad);
    b.Field("SlideData", &FinalResultSO::SlideData);
    b.Field("QualityNames", &FinalResultSO::QualityNames);
    b.Field("ShareSubject", &FinalResultSO::ShareSubject);
    b.Field("ShareText_FirstPart", &FinalResultSO::ShareText_FirstPart);
    b.Field("ShareText_I", &FinalResultSO::ShareText_I);
    b.Field("ShareText_OfState", &FinalResultSO::ShareText_OfState);
    b.Field("ShareText_DownloadLink", &FinalResultSO::ShareText_DownloadLink);
    b.Field("ShareText_ChannelLink", &FinalResultSO::ShareText_ChannelLink);
  }
};
