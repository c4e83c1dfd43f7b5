#!/usr/bin/env python3
"""Makes the default sound schemes: sound00.ini and sound01.ini (GBK text
with CRLF lines, as the program reads them) and their wave files.

    make_sounds.py OUTDIR [--espeak espeak-ng] [--sox sox]

The spoken sounds (tile names, the claims, the wins, the voice phrases) are
said by espeak-ng with its Mandarin voice, a male variant as voice 0 and a
female one as voice 1; the others (clicks, dice, clocks, jingles) are made
with sox. Every file is short 16 kHz mono 16-bit PCM.

A scheme's sections are named "GG-III" (group, id in decimal); a discard's
section is "02-" and the tile kind's code bits 0xFF0 in three hexadecimal
digits. A spoken sound has keys Sound0 and Sound1 (the player's voice) and
Sound (no voice); the others only Sound. Voice phrases ("01-%d" from 10001)
also carry their Text and Type for the phrase panel.
"""

import argparse
import os
import subprocess
import sys

RATE = "16000"
VOICES = {0: "cmn", 1: "cmn+f3"}   # the player's voice variant -> espeak-ng voice

SUITS = ["万", "条", "饼"]
NUMBERS = ["一", "二", "三", "四", "五", "六", "七", "八", "九"]
HONOURS = {3: ["东风", "南风", "西风", "北风"], 4: ["红中", "绿发", "白板"]}

# Voice phrases: id, type (the panel orders by it), text.
PHRASES = [
    (10001, 1, "大家好，很高兴见到各位"),
    (10002, 1, "不好意思，我先走一步"),
    (10003, 2, "快点吧，我等得花儿都谢了"),
    (10004, 2, "别吵了，专心打牌"),
    (10005, 2, "你的牌打得也太好了"),
    (10006, 3, "和个大的"),
    (10007, 3, "又断线了，网络怎么这么差"),
    (10008, 3, "再见了，我还会回来的"),
]

# sox effects of the sounds that are not spoken: (group, id) -> (file, sox arguments after "-n")
TONES = {
    (5, 1): ("dice.wav", "synth 0.05 whitenoise lowpass 3000 vol 0.4 pad 0 0.04 repeat 2 fade 0 0.27 0.05"),
    (5, 11): ("handover.wav", "synth 0.18 sine 660 : synth 0.18 sine 523 : synth 0.3 sine 392 fade 0 0.3 0.1 vol 0.5"),
    (5, 12): ("shuffle.wav", "synth 0.12 brownnoise vol 0.5 fade 0.02 0.12 0.05"),
    (5, 14): ("deal.wav", "synth 0.04 square 900 vol 0.3 fade 0 0.04 0.03"),
    (5, 15): ("discard.wav", "synth 0.05 square 1300 vol 0.35 fade 0 0.05 0.04"),
    (5, 17): ("start.wav", "synth 0.15 sine 392 : synth 0.15 sine 523 : synth 0.3 sine 784 fade 0 0.3 0.1 vol 0.5"),
    (5, 19): ("push.wav", "synth 0.2 pinknoise lowpass 1500 vol 0.4 fade 0.05 0.2 0.1"),
    (5, 24): ("refused.wav", "synth 0.25 sawtooth 160 vol 0.4 fade 0 0.25 0.1"),
    (6, 31): ("clock.wav", "synth 0.08 sine 1760 vol 0.5 pad 0 0.12 repeat 2"),
    (6, 32): ("win.wav", "synth 0.12 sine 523 : synth 0.12 sine 659 : synth 0.12 sine 784 : synth 0.4 sine 1047 "
                         "fade 0 0.4 0.15 vol 0.5"),
    (6, 33): ("otherwin.wav", "synth 0.15 sine 440 : synth 0.3 sine 554 fade 0 0.3 0.1 vol 0.4"),
    (6, 34): ("draw.wav", "synth 0.2 sine 440 : synth 0.35 sine 330 fade 0 0.35 0.1 vol 0.4"),
    (6, 35): ("selfdrawn.wav", "synth 0.1 sine 659 : synth 0.1 sine 784 : synth 0.1 sine 988 : synth 0.45 sine 1319 "
                               "fade 0 0.45 0.15 vol 0.5"),
    (6, 36): ("otherwin2.wav", "synth 0.15 sine 392 : synth 0.3 sine 494 fade 0 0.3 0.1 vol 0.4"),
    (6, 37): ("welcome.wav", "synth 0.12 sine 523 : synth 0.12 sine 784 : synth 0.35 sine 1047 fade 0 0.35 0.12 "
                             "vol 0.5"),
    (6, 38): ("autoon.wav", "synth 0.1 sine 600 : synth 0.15 sine 900 vol 0.4"),
    (6, 39): ("autooff.wav", "synth 0.1 sine 900 : synth 0.15 sine 600 vol 0.4"),
    (6, 40): ("dealtin.wav", "synth 0.3 sawtooth 220 : synth 0.4 sawtooth 165 fade 0 0.4 0.15 vol 0.35"),
}

# Spoken sounds besides the tiles: (group, id) -> (file stem, text).
SPOKEN = {
    (4, 1): ("chow", "吃"),
    (4, 2): ("pung", "碰"),
    (4, 4): ("kong", "杠"),
    (4, 8): ("call", "听牌"),
    (4, 64): ("flower", "补花"),
    (5, 21): ("hu", "和"),
    (5, 22): ("hu2", "和了"),
    (5, 23): ("zimo", "自摸"),
    (5, 25): ("zimo2", "自摸，和了"),
}


def tiles():
    """(section id, file stem, spoken name) of every tile kind a player can discard."""
    for suit, name in enumerate(SUITS):
        for rank, number in enumerate(NUMBERS):
            yield suit << 8 | rank << 4, "t%d%d" % (suit, rank), number + name
    for suit, names in HONOURS.items():
        for rank, name in enumerate(names):
            yield suit << 8 | rank << 4, "t%d%d" % (suit, rank), name


class Maker:
    def __init__(self, outdir, espeak, sox):
        self.outdir, self.espeak, self.sox = outdir, espeak, sox

    def run(self, args):
        r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if r.returncode != 0:
            sys.exit("make_sounds: %s failed: %s" % (" ".join(args), r.stderr.decode(errors="replace")))

    def spoken(self, folder, name, text, voice):
        """One spoken file, silence trimmed at both ends."""
        path = os.path.join(self.outdir, folder, name)
        raw = path + ".raw.wav"
        self.run([self.espeak, "-v", VOICES[voice], "-s", "150", "-w", raw, text])
        self.run([self.sox, raw, "-r", RATE, "-b", "16", "-c", "1", path,
                  "silence", "1", "0.02", "1%", "reverse", "silence", "1", "0.02", "1%", "reverse"])
        os.remove(raw)

    def tone(self, folder, name, effects):
        self.run([self.sox, "-n", "-r", RATE, "-b", "16", "-c", "1", os.path.join(self.outdir, folder, name)]
                 + effects.split())


def section(group, sid):
    return "02-%03X" % (sid & 0xFF0) if group == 2 else "%02d-%03d" % (group, sid)


def write_ini(path, lines):
    with open(path, "wb") as f:
        f.write("\r\n".join(lines + [""]).encode("gbk"))


def scheme00(m):
    folder = "sound00"
    os.makedirs(os.path.join(m.outdir, folder), exist_ok=True)
    lines = ["[config]", "name=标准普通话", ""]

    def spoken(group, sid, stem, text):
        names = {}
        for voice in VOICES:
            names[voice] = "%s_%d.wav" % (stem, voice)
            m.spoken(folder, names[voice], text, voice)
        lines.extend(["[%s]" % section(group, sid), "Sound=%s" % names[0]]
                     + ["Sound%d=%s" % (v, n) for v, n in names.items()] + [""])

    for sid, stem, text in tiles():
        spoken(2, sid, stem, text)
    for (group, sid), (stem, text) in sorted(SPOKEN.items()):
        spoken(group, sid, stem, text)
    for pid, ptype, text in PHRASES:
        names = {}
        for voice in VOICES:
            names[voice] = "p%d_%d.wav" % (pid, voice)
            m.spoken(folder, names[voice], text, voice)
        lines.extend(["[01-%d]" % pid, "Text=%s" % text, "Type=%d" % ptype, "Sound=%s" % names[0]]
                     + ["Sound%d=%s" % (v, n) for v, n in names.items()] + [""])
    for (group, sid), (name, effects) in sorted(TONES.items()):
        m.tone(folder, name, effects)
        lines.extend(["[%s]" % section(group, sid), "Sound=%s" % name, ""])
    # Two dice sounds: each throw picks one of them.
    m.tone(folder, "dice2.wav", "synth 0.04 whitenoise lowpass 2500 vol 0.4 pad 0 0.05 repeat 3 fade 0 0.36 0.05")
    for i, line in enumerate(lines):
        if line == "Sound=dice.wav":
            lines[i] = "Sound=dice.wav, dice2.wav"
    write_ini(os.path.join(m.outdir, "sound00.ini"), lines)


def scheme01(m):
    """A small second scheme: the claims and the wins said faster and higher;
    everything else falls back to scheme 0."""
    folder = "sound01"
    os.makedirs(os.path.join(m.outdir, folder), exist_ok=True)
    lines = ["[config]", "name=快板", ""]
    for (group, sid), (stem, text) in sorted(SPOKEN.items()):
        name = "%s.wav" % stem
        path = os.path.join(m.outdir, folder, name)
        raw = path + ".raw.wav"
        m.run([m.espeak, "-v", "cmn+f5", "-s", "210", "-p", "70", "-w", raw, text])
        m.run([m.sox, raw, "-r", RATE, "-b", "16", "-c", "1", path,
               "silence", "1", "0.02", "1%", "reverse", "silence", "1", "0.02", "1%", "reverse"])
        os.remove(raw)
        lines.extend(["[%s]" % section(group, sid), "Sound=%s" % name, ""])
    write_ini(os.path.join(m.outdir, "sound01.ini"), lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("outdir")
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--sox", default="sox")
    args = ap.parse_args()
    m = Maker(args.outdir, args.espeak, args.sox)
    scheme00(m)
    scheme01(m)


if __name__ == "__main__":
    main()
