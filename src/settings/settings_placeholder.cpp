// Placeholder until the settings file layer lands: no file is read or written.
#include "settings/settings.h"

int64_t ParseNumber(const char*) { return 0; }
std::string FormatHexWord(int64_t) { return "0"; }
void LoadSettings() {}
void SaveSettings() {}
