#pragma once
// The amplitudes, frequencies and durations game code hands to SettingManager::Vibrate. Android
// amplitudes (1 to 255) and milliseconds. The waveforms of the success, failure and warning types
// and the scissors segment sequence come with the pattern forms of the haptics service.
#include <array>
#include <cstdint>

struct VibrationConstant {
    // Base durations.
    static constexpr int64_t _lightDuration = 40;
    static constexpr int64_t _mediumDuration = 80;
    static constexpr int64_t _heavyDuration = 160;

    // Amplitudes.
    static constexpr int _selectionAmplitude = 80;
    static constexpr int _lightAmplitude = 80;
    static constexpr int _mediumAmplitude = 120;
    static constexpr int _heavyAmplitude = 120;
    static constexpr int _superHeavyAmplitude = 120;
    static constexpr int _softAmplitude = 80;
    static constexpr int _rigidAmplitude = 120;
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

    // Segment sequences of the level warnings (SettingManager::VibratePatternAndroid): amplitude 0
    // pauses for its duration.
    static constexpr std::array<int, 4> _levelHardPatternAmplitude_adr{0, 150, 0, 150};
    static constexpr std::array<int64_t, 4> _levelHardPatternDuration_adr{200, 300, 800, 300};
    static constexpr std::array<int, 4> _levelSuperHardPatternAmplitude_adr{0, 190, 0, 190};
    static constexpr std::array<int64_t, 4> _levelSuperHardPatternDuration_adr{200, 300, 800, 300};
    // The scissors' cut: two short snips.
    static constexpr std::array<int, 3> _scissorsPatternAmplitude_adr{120, 0, 120};
    static constexpr std::array<int64_t, 3> _scissorsPatternDuration_adr{60, 80, 60};
};
