// The stand-in's control channel: a command line of text sent as WM_COPYDATA to the stand-in's
// window, answered by a WM_COPYDATA back to the sender's window. Used by `--send` and by tests.
#pragma once

#include <windows.h>

#include <string>

// Marks a stand-in's window (a property), so the channel never talks to a real server.
inline constexpr const char* kStandinProperty = "OmbrivoStandin";
inline constexpr ULONG_PTR kStandinCommandTag = 0x4F4D5331;  // "OMS1"
inline constexpr ULONG_PTR kStandinReplyTag = 0x4F4D5332;    // "OMS2"

// "freeze": the stand-in's next link message waits, its window thread stopped dead as a hung
// simulator's, until the event of this name (made by whoever froze it) is set, at most kFreezeMs.
inline constexpr DWORD kFreezeMs = 120000;
std::string StandinThawEventName(DWORD standin_pid);

// The stand-in window of process pid, or of any stand-in when pid is 0; null when there is none.
HWND FindStandinWindow(DWORD pid);

// Sends one command and waits up to timeout_ms for the reply. False when the window did not answer.
bool SendStandinCommand(HWND standin, const std::string& command, std::string* reply, DWORD timeout_ms = 10000);

// Stand-in side: sends reply to the window that sent a command (the wParam of its WM_COPYDATA).
void AnswerStandinCommand(HWND sender, const std::string& reply);
