// What `OmbrivoStandin.exe --help` prints: every option and every control command, one line each,
// so a user of the zip needs no other page to start it (docs/standin.md says more).
#pragma once

// Also printed after a bad option.
inline constexpr char kStandinUsage[] =
    "usage: OmbrivoStandin.exe [--class NAME] [--log FILE] [--pos X Y] [--COMMAND ARGS...]...\n"
    "       OmbrivoStandin.exe [--to-pid PID] --send COMMAND [ARGS...]\n"
    "       OmbrivoStandin.exe --help\n";

// The help option prints this text, then kStandinUsage, then kStandinHelp, while a bad option
// prints kStandinUsage without the other two. The closing blank line sets this sentence apart from
// the usage lines that follow it.
inline constexpr char kStandinAbout[] =
    "OmbrivoStandin.exe: a small FSUIPC server to try Ombrivo without a flight simulator.\n\n";

// Several facts here are copies and must change together with the code: the power offset 0x9000
// and the missing dimmer come from ResetStandinServer, the 512 batches from kKeptLogLines, and the
// exit codes from SendMode. The commands cover-ini, gauge and vanish need the open window, so they
// work through --send but not as start options, where RunStandinCommand answers with an error and
// the program ends with code 2. Adjacent literals join into one string, so each printed line needs
// its own \n.
inline constexpr char kStandinHelp[] =
    "\n"
    "Options:\n"
    "  --class NAME       window class: UIPCMAIN (default) or FS98MAIN\n"
    "  --log FILE         append every batch served to FILE, one line each\n"
    "  --pos X Y          put the window's top-left corner at X, Y on the screen\n"
    "  --COMMAND ARGS     run a control command before the window opens, for example\n"
    "                     --power-offset 0x66C1 --dimmer-offset 0x66C0 (the offsets Ombrivo.ini names)\n"
    "  --send COMMAND     start no server: send one command to the running stand-in, print its reply\n"
    "                     (exit 0 done, 1 none running, 2 refused, 3 no answer)\n"
    "  --to-pid PID       with --send: the stand-in of that process, when several run\n"
    "  --help             this text\n"
    "\n"
    "Control commands (numbers decimal, 0x... or $... hexadecimal):\n"
    "  ping                         answers pong\n"
    "  avionics N, power N, dimmer N   set that byte, 0 to 255\n"
    "  power-offset X               where the Power box writes (default 0x9000)\n"
    "  dimmer-offset X              where the Dimmer slider writes; 0: no dimmer (default)\n"
    "  set OFFSET VALUE [SIZE]      store VALUE in SIZE bytes (1 to 8) at OFFSET\n"
    "  get OFFSET [SIZE]            the value there\n"
    "  cover-ini                    an Ombrivo.ini that lays a borderless cover on the gauge\n"
    "  gauge                        the gauge's place on the screen: X Y WIDTH HEIGHT\n"
    "  stats                        exchanges served and the client's version\n"
    "  log, log clear               the last 512 batches, or forget them\n"
    "  only-pid PID                 serve only that process; 0 serves all\n"
    "  server-version X, sim-version X, sim-tag X, zero-versions N   the version words answered\n"
    "  reply N, hang MS, freeze, corrupt id|size I V, corrupt off    play a faulty server\n"
    "  vanish                       close the window and end, as a simulator that quits\n";
