#pragma once
// The card album on the home screen: its configuration is the claim chain the screen waits for
// (handed to the screen when the template is built), and a claim of its chain holds the home
// entry busy while it shows.
void RegisterCardHomeEntries();
void UnregisterCardHomeEntries();
