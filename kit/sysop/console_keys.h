// The longer actions of the SysOp's keys, each in a file of its own; the key
// table in key_funct.cpp calls them once their key's refusals have passed.
#pragma once

namespace gk::sysop {

void chat();               // F10, until the SysOp presses Esc
void dos_shell();          // F5
void return_to_bbs();      // F8; ends the door
void toggle_local_display();  // F9
void add_five_minutes();   // Up
void take_minutes();       // Down

}  // namespace gk::sysop
