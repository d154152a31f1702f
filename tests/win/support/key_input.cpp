/*
 * Builds keyboard events and passes them to SendInput as one array, which keeps other input from
 * coming between them.
 */
#include "key_input.h"

#include <iterator>

namespace wintest {

INPUT KeyEvent(WORD vk, bool up, DWORD flags, WORD scan) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags | (up ? KEYEVENTF_KEYUP : 0);
  return in;
}

void SendKeys(std::vector<INPUT> keys) { SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)); }

void TypeKey(std::initializer_list<WORD> held, WORD key) {
  std::vector<INPUT> inputs;
  for (WORD h : held) inputs.push_back(KeyEvent(h, false));
  inputs.push_back(KeyEvent(key, false));
  inputs.push_back(KeyEvent(key, true));
  // Last held, first released: Ctrl and Shift around K come up as K, Shift, Ctrl.
  for (auto h = std::rbegin(held); h != std::rend(held); ++h) inputs.push_back(KeyEvent(*h, true));
  SendKeys(inputs);
}

}  // namespace wintest
