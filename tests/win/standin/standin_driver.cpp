#include "standin_driver.h"

#include <cstdlib>
#include <sstream>

#include "standin/standin_channel_win32.h"

namespace standin {

bool ParseBatchLine(const std::string& line, LoggedBatch* batch) {
  // batch <n> pid <hex> reply <r> end|bad <pos> | <pos> read|write <offset> <size> [=<hex>] | ...
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    // A line with no separator still yields one part, so parts[0] exists below; "... end 17 | 0
    // read 0x9000 1" yields two, the head and one record.
    const size_t bar = line.find(" | ", start);
    parts.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
  std::istringstream head(parts[0]);
  std::string word, number, pid, reply, kind, end;
  // pid and reply are each read twice: the label lands first and the value overwrites it, so "pid
  // 0x1A4" leaves "0x1A4", which strtoul in base 16 accepts with its prefix.
  head >> word >> number >> pid >> pid >> reply >> reply >> kind >> end;
  if (word != "batch" || (kind != "end" && kind != "bad")) return false;
  batch->Pid = static_cast<uint32_t>(std::strtoul(pid.c_str(), nullptr, 16));
  batch->Reply = static_cast<int32_t>(std::strtol(reply.c_str(), nullptr, 10));
  batch->WellFormed = kind == "end";
  batch->End = static_cast<uint32_t>(std::strtoul(end.c_str(), nullptr, 10));
  batch->Records.clear();
  for (size_t i = 1; i < parts.size(); ++i) {
    std::istringstream in(parts[i]);
    LoggedRecord r;
    std::string position, what, offset, size, data;
    in >> position >> what >> offset >> size >> data;
    r.Position = static_cast<uint32_t>(std::strtoul(position.c_str(), nullptr, 10));
    r.Read = what == "read";
    r.Offset = static_cast<uint32_t>(std::strtoul(offset.c_str(), nullptr, 16));
    r.Size = static_cast<uint32_t>(std::strtoul(size.c_str(), nullptr, 10));
    if (!data.empty() && data[0] == '=') r.Data = data.substr(1);
    batch->Records.push_back(r);
  }
  return true;
}

bool Standin::Start(const std::string& args) {
  if (!Process.Start(wintest::ExeDir() + "OmbrivoStandin.exe", args, "")) return false;
  const DWORD pid = Process.pid;
  // Polling also stops when the process dies, so a failed start doesn't use up the 20 seconds; the
  // Window check then tells the two cases apart.
  return wintest::WaitUntil(
             [&] {
               Window = FindStandinWindow(pid);
               return Window != nullptr || !Process.Running();
             },
             20000) &&
         Window != nullptr;
}

std::string Standin::Send(const std::string& command) {
  std::string reply;
  if (!SendStandinCommand(Window, command, &reply)) return "<no answer>";
  return reply;
}

std::vector<LoggedBatch> Standin::Batches(DWORD pid) {
  std::vector<LoggedBatch> batches;
  std::istringstream lines(Send("log"));
  std::string line;
  while (std::getline(lines, line)) {
    LoggedBatch batch;
    // A failed Send gives "<no answer>", which the parser rejects, so the caller gets an empty
    // list, just as for an empty log.
    if (ParseBatchLine(line, &batch) && batch.Pid == pid) batches.push_back(batch);
  }
  return batches;
}

bool Standin::Vanish() {
  Send("vanish");
  const bool ended = Process.WaitExit(20000);
  Window = nullptr;
  return ended;
}

std::string ServeOnlyMe() { return "--only-pid " + std::to_string(GetCurrentProcessId()); }

}  // namespace standin
