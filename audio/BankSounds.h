#pragma once

// Screens play the bank's clips by field; these find the scene's audio controller and its bank
// and do nothing when either (or the clip) is missing.

#include "audio/AudioBankSO.h"
#include "audio/IAudioController.h"

using BankClipField = const engine::AudioClip* AudioBankSO::*;

// The scene's audio controller, or none.
IAudioController* SceneAudio();
// The clip of a bank field, or none.
const engine::AudioClip* BankClip(BankClipField clip);
// On the effect player, replacing what it plays.
void PlayBankFX(BankClipField clip, bool FadeIn);
// Once, on top of whatever the effect player plays.
void PlayBankFXOnce(BankClipField clip);
