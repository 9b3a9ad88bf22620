/*
 * Holds the clip pointers and music gains of the game as one asset and describes them to the
 * engine. Reflect registers each member under a text name, and Validate walks the registered
 * fields, so a new field is checked without a line of its own there. Clips start as null, which
 * Validate reports, while gains start at 1, which it accepts. Nothing here plays a sound or falls
 * back from one clip to another.
 */
#pragma once

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"

// The game's sounds: the music beds, effects and voice lines each screen plays, and the levels
// of the music beds (linear gain). Which clip a screen plays is the screen's own business.
class AudioBankSO : public SerializedBaseData {
  TOLVARIS_ASSET(AudioBankSO)
 public:
  // The clip pointers are plain and const: this class neither deletes the clips nor lets a reader
  // change them through the bank. Null means that no clip has been set.
  const engine::AudioClip* Music_Mission_Loop = nullptr;
  const engine::AudioClip* Music_Suspension_Loop = nullptr;
  const engine::AudioClip* Music_LastLevel_Loop = nullptr;
  const engine::AudioClip* Music_FastLevel_Loop = nullptr;
  const engine::AudioClip* Music_Nobleman_Back = nullptr;
  const engine::AudioClip* Music_FinalResult_Back = nullptr;
  // Full gain is the default, so a bank that leaves a volume out still passes Validate, unlike one
  // that leaves out a clip. The scale is linear: 0.5 halves the amplitude, about 6 dB down.
  float Music_Mission_Volume = 1.0f;
  const engine::AudioClip* SFX_BackButton = nullptr;
  const engine::AudioClip* SFX_NextDay = nullptr;
  const engine::AudioClip* SFX_Office_MainButton = nullptr;
  const engine::AudioClip* SFX_Newspaper_SwitchButton = nullptr;
  const engine::AudioClip* SFX_Newspaper_OpenNewspaper = nullptr;
  const engine::AudioClip* SFX_Map_CountrySelect = nullptr;
  const engine::AudioClip* SFX_Map_CountryUnselect = nullptr;
  const engine::AudioClip* SFX_Task_TaskCompleteFail = nullptr;
  const engine::AudioClip* SFX_Task_TaskCompleteSuccess = nullptr;
  const engine::AudioClip* SFX_OpenAmbassadorWindow = nullptr;
  const engine::AudioClip* SFX_CloseAmbassadorWindow = nullptr;
  const engine::AudioClip* SFX_OpenInventoryWindow = nullptr;
  const engine::AudioClip* SFX_CloseInventoryWindow = nullptr;
  const engine::AudioClip* SFX_OpenConsultant = nullptr;
  const engine::AudioClip* SFX_CloseConsultant = nullptr;
  // This name starts with Consultant_ and not with Music_, so a search for the music fields by
  // prefix misses it. Its neighbour Music_Consultant_Volume puts the words the other way round.
  const engine::AudioClip* Consultant_Music_Loop = nullptr;
  float Music_Consultant_Volume = 1.0f;
  const engine::AudioClip* SFX_ResourceAddToOfferBox = nullptr;
  const engine::AudioClip* SFX_ResourceRemoveFromOfferBox = nullptr;
  const engine::AudioClip* SFX_ThinkingCompleteSFX = nullptr;
  const engine::AudioClip* SFX_SendOffer = nullptr;
  const engine::AudioClip* SFX_AcceptDealButton = nullptr;
  const engine::AudioClip* SFX_NegotiationDealButton = nullptr;
  const engine::AudioClip* SFX_RejectDealButton = nullptr;
  const engine::AudioClip* Music_IRStat_BackMusic = nullptr;
  const engine::AudioClip* SFX_IRStat_Intro = nullptr;
  const engine::AudioClip* SFX_IRStat_ShowItem = nullptr;
  const engine::AudioClip* SFX_IRStat_Whoosh = nullptr;
  const engine::AudioClip* SFX_IRStat_ShowConfirmButton = nullptr;
  // The Calender fields are spelled the same way in Reflect, and so is Sfx_TypeWritter below. A
  // different spelling in the registered string would change the name by which the data refers to
  // the field.
  const engine::AudioClip* Music_Calender_Back = nullptr;
  const engine::AudioClip* SFX_Calender_ShowIndicator = nullptr;
  const engine::AudioClip* SFX_Calender_IndicatorMove = nullptr;
  const engine::AudioClip* SFX_Calender_IndicatorOnTarget = nullptr;
  // From here on the effects begin with Sfx_ where the earlier ones have SFX_. The registered
  // strings keep the same letter case, so copy a name exactly when adding to the data.
  const engine::AudioClip* Sfx_ResourceTransfer_DealerToIran_Start = nullptr;
  const engine::AudioClip* Sfx_ResourceTransfer_DealerToIran_End = nullptr;
  const engine::AudioClip* Sfx_ResourceTransfer_IranToDealer_Start = nullptr;
  const engine::AudioClip* Sfx_ResourceTransfer_IranToDealer_End = nullptr;
  const engine::AudioClip* Sfx_ResourceTransfer_SkipButton = nullptr;
  const engine::AudioClip* Music_ResultScreen_Intro = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_ShowIcon = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_ShowText = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_ShowProgressBack = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_ShowFillProgressBar = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_PlayWhoosh = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_ShowConfirmBtn = nullptr;
  // Five separate fields and not an array: code that counts stars has to choose the member itself,
  // for example the third star with _03. A sixth would need a member here and a line in Reflect.
  const engine::AudioClip* Sfx_ResultScreen_PlayStar_01 = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_PlayStar_02 = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_PlayStar_03 = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_PlayStar_04 = nullptr;
  const engine::AudioClip* Sfx_ResultScreen_PlayStar_05 = nullptr;
  const engine::AudioClip* Sfx_TypeWritter = nullptr;
  const engine::AudioClip* Sfx_ConfirmButtonClick = nullptr;
  const engine::AudioClip* Sv_BasePrice_Info = nullptr;
  const engine::AudioClip* Music_NarrativeBox_Back = nullptr;
  // The last of three gains, next to Music_Mission_Volume and Music_Consultant_Volume. The other
  // music clips have no volume field named after them in this bank.
  float Music_NarrativeBox_Volume = 1.0f;
  const engine::AudioClip* Sfx_NarrativeBox_SkipTyping = nullptr;
  const engine::AudioClip* Sfx_NarrativeBox_NextType = nullptr;
  const engine::AudioClip* Sfx_Congress_AnswerClick = nullptr;
  const engine::AudioClip* Sfx_Congress_PositiveVoteCount = nullptr;
  const engine::AudioClip* Sfx_Congress_NegativeVoteCount = nullptr;
  // Separate from Sfx_Congress_NegativeVoteCount, and Validate wants both to be set. Nothing here
  // forbids two fields from naming the same clip, so a bank may use one sound for both.
  const engine::AudioClip* Sfx_Congress_NegativeVoteCountOnFail = nullptr;
  const engine::AudioClip* Sfx_Congress_AbstentionVoteCount = nullptr;
  const engine::AudioClip* Sfx_Congress_ApproveSfx = nullptr;
  const engine::AudioClip* Sfx_Congress_DisapproveSfx = nullptr;
  const engine::AudioClip* Sfx_Congress_Answer = nullptr;
  const engine::AudioClip* Music_SpecialInterview = nullptr;

  // Every clip is named (an omitted one would play nothing without a word) and every volume is
  // a gain from 0 to 1.
  void Validate(engine::LoadContext& context) const override {
    // Goes through the registered fields instead of naming members. A member left out of Reflect
    // is therefore not checked here, and would stay null without a report.
    for (const engine::FieldInfo& field : engine::TypeInfoOf<AudioBankSO>().Fields) {
      // Lives for one turn of the loop, so an error raised below is reported under this field's
      // name, and the name is gone before the next field is looked at.
      engine::LoadContext::PathScope scope(context, field.Name);
      // Turning the field into JSON lets one loop handle both kinds of member: an unset clip comes
      // out as null and a gain as a number.
      const engine::Json value = field.Write(this);
      // Both bounds are allowed: 0 and 1 pass, while -0.1 and 1.2 are reported. Every numeric
      // field is held to this range, so a number that is not a gain, say a fade time of 2.5
      // seconds, would be refused until this test tells the two apart.
      if (value.is_null())
        context.Error("names no audio clip");
      else if (value.is_number() && (value.get<double>() < 0.0 || value.get<double>() > 1.0))
        context.Error("a volume is a linear gain from 0 to 1");
    }
  }

  // Works on member pointers and needs no bank object, which is why it is static. B can be any
  // type whose Field accepts a name together with either a clip pointer member or a float member.
  template <class B>
  static void Reflect(B& b) {
    // Registers what the base class describes about itself. Without this call those fields would
    // be missing from the description of this class.
    SerializedBaseData::Reflect(b);
    // The string and the member must be paired with care. The clip members all have one type, so
    // registering "SFX_BackButton" with &AudioBankSO::SFX_NextDay would compile, and Validate
    // would find nothing wrong as long as both clips are set.
    b.Field("Music_Mission_Loop", &AudioBankSO::Music_Mission_Loop);
    b.Field("Music_Suspension_Loop", &AudioBankSO::Music_Suspension_Loop);
    b.Field("Music_LastLevel_Loop", &AudioBankSO::Music_LastLevel_Loop);
    b.Field("Music_FastLevel_Loop", &AudioBankSO::Music_FastLevel_Loop);
    b.Field("Music_Nobleman_Back", &AudioBankSO::Music_Nobleman_Back);
    b.Field("Music_FinalResult_Back", &AudioBankSO::Music_FinalResult_Back);
    // The gains go through the same call as the clips; their float type is what later makes
    // Validate see a number.
    b.Field("Music_Mission_Volume", &AudioBankSO::Music_Mission_Volume);
    b.Field("SFX_BackButton", &AudioBankSO::SFX_BackButton);
    b.Field("SFX_NextDay", &AudioBankSO::SFX_NextDay);
    b.Field("SFX_Office_MainButton", &AudioBankSO::SFX_Office_MainButton);
    b.Field("SFX_Newspaper_SwitchButton", &AudioBankSO::SFX_Newspaper_SwitchButton);
    b.Field("SFX_Newspaper_OpenNewspaper", &AudioBankSO::SFX_Newspaper_OpenNewspaper);
    b.Field("SFX_Map_CountrySelect", &AudioBankSO::SFX_Map_CountrySelect);
    b.Field("SFX_Map_CountryUnselect", &AudioBankSO::SFX_Map_CountryUnselect);
    b.Field("SFX_Task_TaskCompleteFail", &AudioBankSO::SFX_Task_TaskCompleteFail);
    b.Field("SFX_Task_TaskCompleteSuccess", &AudioBankSO::SFX_Task_TaskCompleteSuccess);
    b.Field("SFX_OpenAmbassadorWindow", &AudioBankSO::SFX_OpenAmbassadorWindow);
    b.Field("SFX_CloseAmbassadorWindow", &AudioBankSO::SFX_CloseAmbassadorWindow);
    b.Field("SFX_OpenInventoryWindow", &AudioBankSO::SFX_OpenInventoryWindow);
    b.Field("SFX_CloseInventoryWindow", &AudioBankSO::SFX_CloseInventoryWindow);
    b.Field("SFX_OpenConsultant", &AudioBankSO::SFX_OpenConsultant);
    b.Field("SFX_CloseConsultant", &AudioBankSO::SFX_CloseConsultant);
    // The lines follow the order of the declarations above, so a forgotten field shows up when the
    // two lists are read side by side. Keep new entries in the same place in both.
    b.Field("Consultant_Music_Loop", &AudioBankSO::Consultant_Music_Loop);
    b.Field("Music_Consultant_Volume", &AudioBankSO::Music_Consultant_Volume);
    b.Field("SFX_ResourceAddToOfferBox", &AudioBankSO::SFX_ResourceAddToOfferBox);
    b.Field("SFX_ResourceRemoveFromOfferBox", &AudioBankSO::SFX_ResourceRemoveFromOfferBox);
    b.Field("SFX_ThinkingCompleteSFX", &AudioBankSO::SFX_ThinkingCompleteSFX);
    b.Field("SFX_SendOffer", &AudioBankSO::SFX_SendOffer);
    b.Field("SFX_AcceptDealButton", &AudioBankSO::SFX_AcceptDealButton);
    b.Field("SFX_NegotiationDealButton", &AudioBankSO::SFX_NegotiationDealButton);
    b.Field("SFX_RejectDealButton", &AudioBankSO::SFX_RejectDealButton);
    b.Field("Music_IRStat_BackMusic", &AudioBankSO::Music_IRStat_BackMusic);
    b.Field("SFX_IRStat_Intro", &AudioBankSO::SFX_IRStat_Intro);
    b.Field("SFX_IRStat_ShowItem", &AudioBankSO::SFX_IRStat_ShowItem);
    b.Field("SFX_IRStat_Whoosh", &AudioBankSO::SFX_IRStat_Whoosh);
    b.Field("SFX_IRStat_ShowConfirmButton", &AudioBankSO::SFX_IRStat_ShowConfirmButton);
    b.Field("Music_Calender_Back", &AudioBankSO::Music_Calender_Back);
    b.Field("SFX_Calender_ShowIndicator", &AudioBankSO::SFX_Calender_ShowIndicator);
    b.Field("SFX_Calender_IndicatorMove", &AudioBankSO::SFX_Calender_IndicatorMove);
    b.Field("SFX_Calender_IndicatorOnTarget", &AudioBankSO::SFX_Calender_IndicatorOnTarget);
    b.Field("Sfx_ResourceTransfer_DealerToIran_Start",
            &AudioBankSO::Sfx_ResourceTransfer_DealerToIran_Start);
    b.Field("Sfx_ResourceTransfer_DealerToIran_End",
            &AudioBankSO::Sfx_ResourceTransfer_DealerToIran_End);
    b.Field("Sfx_ResourceTransfer_IranToDealer_Start",
            &AudioBankSO::Sfx_ResourceTransfer_IranToDealer_Start);
    b.Field("Sfx_ResourceTransfer_IranToDealer_End",
            &AudioBankSO::Sfx_ResourceTransfer_IranToDealer_End);
    b.Field("Sfx_ResourceTransfer_SkipButton", &AudioBankSO::Sfx_ResourceTransfer_SkipButton);
    b.Field("Music_ResultScreen_Intro", &AudioBankSO::Music_ResultScreen_Intro);
    b.Field("Sfx_ResultScreen_ShowIcon", &AudioBankSO::Sfx_ResultScreen_ShowIcon);
    b.Field("Sfx_ResultScreen_ShowText", &AudioBankSO::Sfx_ResultScreen_ShowText);
    b.Field("Sfx_ResultScreen_ShowProgressBack", &AudioBankSO::Sfx_ResultScreen_ShowProgressBack);
    b.Field("Sfx_ResultScreen_ShowFillProgressBar",
            &AudioBankSO::Sfx_ResultScreen_ShowFillProgressBar);
    b.Field("Sfx_ResultScreen_PlayWhoosh", &AudioBankSO::Sfx_ResultScreen_PlayWhoosh);
    b.Field("Sfx_ResultScreen_ShowConfirmBtn", &AudioBankSO::Sfx_ResultScreen_ShowConfirmBtn);
    // Each star has its own line, and a number swapped between the string and the member would
    // play the sounds in the wrong order without an error.
    b.Field("Sfx_ResultScreen_PlayStar_01", &AudioBankSO::Sfx_ResultScreen_PlayStar_01);
    b.Field("Sfx_ResultScreen_PlayStar_02", &AudioBankSO::Sfx_ResultScreen_PlayStar_02);
    b.Field("Sfx_ResultScreen_PlayStar_03", &AudioBankSO::Sfx_ResultScreen_PlayStar_03);
    b.Field("Sfx_ResultScreen_PlayStar_04", &AudioBankSO::Sfx_ResultScreen_PlayStar_04);
    b.Field("Sfx_ResultScreen_PlayStar_05", &AudioBankSO::Sfx_ResultScreen_PlayStar_05);
    b.Field("Sfx_TypeWritter", &AudioBankSO::Sfx_TypeWritter);
    b.Field("Sfx_ConfirmButtonClick", &AudioBankSO::Sfx_ConfirmButtonClick);
    b.Field("Sv_BasePrice_Info", &AudioBankSO::Sv_BasePrice_Info);
    b.Field("Music_NarrativeBox_Back", &AudioBankSO::Music_NarrativeBox_Back);
    b.Field("Music_NarrativeBox_Volume", &AudioBankSO::Music_NarrativeBox_Volume);
    b.Field("Sfx_NarrativeBox_SkipTyping", &AudioBankSO::Sfx_NarrativeBox_SkipTyping);
    b.Field("Sfx_NarrativeBox_NextType", &AudioBankSO::Sfx_NarrativeBox_NextType);
    b.Field("Sfx_Congress_AnswerClick", &AudioBankSO::Sfx_Congress_AnswerClick);
    b.Field("Sfx_Congress_PositiveVoteCount", &AudioBankSO::Sfx_Congress_PositiveVoteCount);
    b.Field("Sfx_Congress_NegativeVoteCount", &AudioBankSO::Sfx_Congress_NegativeVoteCount);
    // The longer names are wrapped onto a second line; the string and the member still belong to
    // one call and change together.
    b.Field("Sfx_Congress_NegativeVoteCountOnFail",
            &AudioBankSO::Sfx_Congress_NegativeVoteCountOnFail);
    b.Field("Sfx_Congress_AbstentionVoteCount", &AudioBankSO::Sfx_Congress_AbstentionVoteCount);
    b.Field("Sfx_Congress_ApproveSfx", &AudioBankSO::Sfx_Congress_ApproveSfx);
    b.Field("Sfx_Congress_DisapproveSfx", &AudioBankSO::Sfx_Congress_DisapproveSfx);
    b.Field("Sfx_Congress_Answer", &AudioBankSO::Sfx_Congress_Answer);
    // A new clip takes three steps: a member, a line here, and an entry in each existing bank,
    // since Validate reports a registered clip that is not set. A new gain can do without the last
    // step because its default is in range.
    b.Field("Music_SpecialInterview", &AudioBankSO::Music_SpecialInterview);
  }
};
