#!/usr/bin/env python3
"""EXAMPLE: the example door written in Python. It greets the caller on a
title screen, shows what the BBS told it about the caller, reads words at a
prompt and says them back, and returns the caller to the BBS."""
from gatkit37 import *

# A rule of the double line of code page 437 (byte CD hexadecimal).
RULE = "\u2550" * 30


def show(text, colour, centred=False):
    """One line in a colour (0-7), optionally centred."""
    USR.FORE_COLOR = colour
    USR.CENTER_TEXT = 1 if centred else 0
    USR.OUT_TEXT_S = text
    OUT_PUT()


def title_screen():
    CLR_SCRN()
    OUT_PUTS(6)
    show(f"{USR.PROG_NAME_S} {USR.PROG_VERSION_S}", 6, True)
    show(RULE, 6, True)
    show(f"A door for {USR.BBS_NAME_S}", 2, True)
    show(f"run by {USR.SYSOP_FIRST_S} {USR.SYSOP_LAST_S}", 2, True)
    OUT_PUTS(6)
    ENTER()


def time_left():
    show(f"You have {USR.REMAINING_MINS} minutes left.", 7)


def caller_screen():
    CLR_SCRN()
    show(f"Hello, {USR.FIRST_NAME_S}!", 3)
    OUT_PUTS(1)
    show(f"You are on node {USR.NODE_S} at {USR.CALLER_BAUD_S}.", 7)
    time_left()
    OUT_PUTS(1)


def word_prompt():
    """Reads words until the caller types Q; T shows the time left."""
    while True:
        USR.FORE_COLOR = 2
        USR.OUT_TEXT_S = "Type a word (T for your time, Q to quit): "
        IN_PUT()
        if USR.IN_TEXT_S == "Q":
            return
        if USR.IN_TEXT_S == "T":
            time_left()
            continue
        show(f"You typed: {USR.IN_TEXT_S}", 7)


bind_kit()
USR.PROG_NAME_S = "Example Door"
USR.PROG_VERSION_S = "1.0"
USR.PROGB_S = "EXAMPLE"
INITIALIZE()
title_screen()
caller_screen()
word_prompt()
EXITG()
