/*
 * Ties an icon to the home screen's hooks: Awake registers three private forwarders, which pass
 * the calls on to InitHomeIcon and OnShowHomeIcon, and OnDestroy removes them.
 */
#include "framework/bases/AbstractHomeIcon.h"

void AbstractHomeIcon::Awake() {
    CommonHook::Home::RegisterOnHomeAwake(platform::Delegate<>(this, &AbstractHomeIcon::OnHomeAwake));
    CommonHook::Home::RegisterOnHomeStart(platform::Delegate<>(this, &AbstractHomeIcon::OnHomeStartPre),
                                          HomeStartPhase::Pre);
    CommonHook::Home::RegisterOnHomeStart(platform::Delegate<>(this, &AbstractHomeIcon::OnHomeStartPost),
                                          HomeStartPhase::Post);
}

// The hook lists are static and hold this object by address: all three go with it.
void AbstractHomeIcon::OnDestroy() {
    CommonHook::Home::UnregisterOnHomeAwake(platform::Delegate<>(this, &AbstractHomeIcon::OnHomeAwake));
    CommonHook::Home::UnregisterOnHomeStart(platform::Delegate<>(this, &AbstractHomeIcon::OnHomeStartPre));
    CommonHook::Home::UnregisterOnHomeStart(platform::Delegate<>(this, &AbstractHomeIcon::OnHomeStartPost));
}

// The hooks stay registered while the icon is hidden, because only OnDestroy removes them.
void AbstractHomeIcon::Hide() { gameObject().SetActive(false); }

void AbstractHomeIcon::Show() { gameObject().SetActive(true); }

void AbstractHomeIcon::OnHomeAwake() { InitHomeIcon(); }

// The start hooks are registered without an argument, so one forwarder per phase supplies it.
void AbstractHomeIcon::OnHomeStartPre() { OnShowHomeIcon(HomeStartPhase::Pre); }

void AbstractHomeIcon::OnHomeStartPost() { OnShowHomeIcon(HomeStartPhase::Post); }
