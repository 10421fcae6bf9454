#pragma once
// Every sound and music track of the game, synthesised.

#include "synth.hpp"

namespace pinrova::gen {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

// [SECTION] Effects, 44.1 kHz
Buffer makePinCrash(int variant);    // 1 and 4 heavy full-rack crashes, 2 medium, 3 light
Buffer makeOnePin();                 // one pin knocked over, falling and rattling on the deck
Buffer makeRolling();                // a ball rolling on wood, a seamless 4 s loop
Buffer makeGutterGroan();            // the crowd's disappointed "aww"
Buffer makeStrikeCheer(int variant); // a roaring crowd with applause and whistles
Buffer makeSpareCheer(int variant);  // a warmer, smaller cheer
Buffer makeClick();                  // a button
Buffer makeGameComplete();           // a short rising sting

// [SECTION] Music, 22.05 kHz
Buffer makeJamaicanRoots();          // one-drop reggae in A minor, loops seamlessly
Buffer makeLaneLights();             // bright synth-pop in C major, loops seamlessly
Buffer makeGameOverMusic();          // a short fanfare that ends

}  // namespace pinrova::gen
