#pragma once

// Connects the data store's language setting to the toolkit: text things
// choose their fonts by the current language, and a language change queues
// its refresh and redraw to the presentation manager.
void InstallUiLanguageHooks();
