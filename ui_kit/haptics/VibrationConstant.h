/*
 * Supplies compile-time values only; nothing here keeps state. A single pulse is put together from
 * an amplitude, a frequency and a duration, as VibrationHelper does for buttons. Longer effects
 * are pairs of arrays read index by index: even indexes are silent times with amplitude 0, odd
 * indexes are pulses. Both arrays of a pair must therefore keep the same length and the same
 * alternation when a step is added or removed.
 */
#pragma once
// The amplitudes, frequencies and durations game code hands to SettingManager::Vibrate, the
// waveforms of the success, failure and warning kinds, and the segment sequences of the per-frame
// form. Android amplitudes (1 to 255) and milliseconds.
#include <array>
#include <cstdint>

struct VibrationConstant {
    // Base durations.
    static constexpr int64_t _lightDuration = 40;
    // Also feeds the waveforms below: raising it from 80 to 100 would lengthen the warning from
    // 280 to 300 ms and the failure from 480 to 520 ms.
    static constexpr int64_t _mediumDuration = 80;
    static constexpr int64_t _heavyDuration = 160;

    // Amplitudes.
    static constexpr int _selectionAmplitude = 80;
    static constexpr int _lightAmplitude = 80;
    static constexpr int _mediumAmplitude = 120;
    // As strong as medium here, so only the base durations tell the two apart, 160 ms against 80.
    // VibrationAndroid's own table has 160 for its heavy impact, so the two tables are not
    // interchangeable.
    static constexpr int _heavyAmplitude = 120;
    static constexpr int _superHeavyAmplitude = 120;
    static constexpr int _softAmplitude = 80;
    static constexpr int _rigidAmplitude = 120;
    // With the milestone, the strongest level in this struct: 191 of 255, about three quarters.
    static constexpr int _win2Amplitude = 191;
    static constexpr int _milestoneAchieveAmplitude = 191;

    // Frequencies (no effect on Android; passed along for other vibrators).
    static constexpr float _pieceDissolveFrequency = 180.f;
    static constexpr float _scissorsFrequency = 250.f;
    static constexpr float _broomFrequency = 180.f;
    static constexpr float _purchaseSuccessfulFrequency = 180.f;

    // Event durations.
    static constexpr int _tapPieceDuration = 40;
    static constexpr int _pieceDissolveDuration = 40;
    static constexpr int _pieceToSlotDuration = 120;
    static constexpr int _pieceToBoxDuration = 120;
    static constexpr int _boxCompletedDuration = 120;
    static constexpr int _tapUiDuration = 40;
    static constexpr int _coinDisplayDuration = 120;
    // A separate value from the hard level's segment sequence below, which carries its own times;
    // changing one leaves the other as it is.
    static constexpr int _levelHardDuration = 30;
    static constexpr int _levelSuperHardDuration = 30;
    static constexpr int _addBoxDuration = 120;
    static constexpr int _hammerDuration = 160;
    static constexpr int _scissorsDuration = 160;
    static constexpr int _broomDuration = 260;
    static constexpr int _getBoosterDuration = 160;
    static constexpr int _tooltipDuration = 100;
    static constexpr int _win1Duration = 100;
    static constexpr int _win2Duration = 200;
    static constexpr int _itemFlyToDisplayDuration = 100;
    static constexpr int _reviveDuration = 160;
    static constexpr int _loseDuration = 200;
    static constexpr int _quitDuration = 160;
    static constexpr int _tabChangeDuration = 100;
    static constexpr int _settingUiDuration = 100;
    static constexpr int _liveopsButtonDuration = 120;
    static constexpr int _heartDisplayDuration = 120;
    static constexpr int _playDuration = 100;
    static constexpr int _tapPriceDuration = 100;
    static constexpr int _purchaseSuccessfulDuration = 180;
    static constexpr int _claimableUiDuration = 100;
    static constexpr int _milestoneAchieveDuration = 200;
    static constexpr int _tapLockedGiftDuration = 300;
    static constexpr int _unlockDuration = 180;
    static constexpr int _breakPumpkin1Duration = 160;
    static constexpr int _breakPumpkin2Duration = 200;

    // Waveforms (VibrationAdapter): off/on times starting with off, an amplitude for each time.
    static constexpr std::array<int64_t, 4> _successPattern{0, _lightDuration, _lightDuration,
                                                            _heavyDuration};
    // Read beside the times: 40 ms at 80, 40 ms silent, 160 ms at 120, so 240 ms in all.
    static constexpr std::array<int, 4> _successPatternAmplitude{0, _lightAmplitude, 0, _heavyAmplitude};
    // The leading 0 is an off time of no length, so the first pulse starts at once. Without it
    // every later entry would swap roles, pulses becoming pauses.
    static constexpr std::array<int64_t, 4> _warningPattern{0, _heavyDuration, _lightDuration,
                                                            _mediumDuration};
    static constexpr std::array<int, 4> _warningPatternAmplitude{0, _heavyAmplitude, 0, _mediumAmplitude};
    // Four pulses of 80, 80, 160 and 40 ms with 40 ms gaps between them: 360 ms of pulses and 120
    // ms of gaps, 480 ms in all.
    static constexpr std::array<int64_t, 8> _failurePattern{0,
                                                            _mediumDuration,
                                                            _lightDuration,
                                                            _mediumDuration,
                                                            _lightDuration,
                                                            _heavyDuration,
                                                            _lightDuration,
                                                            _lightDuration};
    // VibrationAndroid drops an amplitude list whose count differs from the times, so these eight
    // must stay matched to the eight above.
    static constexpr std::array<int, 8> _failurePatternAmplitude{0, _mediumAmplitude, 0, _mediumAmplitude,
                                                                 0, _heavyAmplitude,  0, _lightAmplitude};

    // Segment sequences (SettingManager::VibratePatternAndroid): each segment vibrates at its
    // amplitude for its duration; amplitude 0 pauses for it.
    // The scissors' cut: a pause, then seven snips.
    static constexpr std::array<int, 14> _scissorsPatternAmplitude_adr{0,   160, 0,   160, 0,   160, 0,
                                                                       160, 0,   160, 0,   160, 0,   160};
    // The first snip starts at 420 ms and the second at 420 + 80 + 50 = 550 ms. The uneven pauses
    // set the rhythm, and the whole runs 1450 ms.
    static constexpr std::array<int64_t, 14> _scissorsPatternDuration_adr{420, 80, 50, 80, 100, 80,  50,
                                                                          80,  50, 80, 40, 80,  180, 80};
    // The level warnings of the hard and very hard levels.
    static constexpr std::array<int, 4> _levelHardPatternAmplitude_adr{0, 150, 0, 150};
    // The pulses start at 200 ms and at 200 + 300 + 800 = 1300 ms; the sequence ends at 1600 ms.
    static constexpr std::array<int64_t, 4> _levelHardPatternDuration_adr{200, 300, 800, 300};
    static constexpr std::array<int, 4> _levelSuperHardPatternAmplitude_adr{0, 190, 0, 190};
    // Equal to the hard level's times but a copy of its own, so a new rhythm for both has to be
    // written twice.
    static constexpr std::array<int64_t, 4> _levelSuperHardPatternDuration_adr{200, 300, 800, 300};
};
