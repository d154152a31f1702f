/*
 * Queues a key chord as one array of events, which SendInput inserts with no other input in
 * between.
 */
#include "key_input.h"

#include <iterator>
#include <vector>

namespace wintest {

void TypeKey(std::initializer_list<WORD> held, WORD key) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  for (WORD h : held) add(h, false);
  add(key, false);
  add(key, true);
  // Released in reverse: Ctrl, Shift go down, then Shift, Ctrl come up.
  for (auto h = std::rbegin(held); h != std::rend(held); ++h) add(*h, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace wintest
