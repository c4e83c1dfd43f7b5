#!/usr/bin/env python3
"""Checks of tools/cp936tree: what is converted, what is copied as it is,
and the characters and trees it refuses."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'cp936tree')


def run(src, dst):
    return subprocess.run([sys.executable, TOOL, src, dst], capture_output=True, text=True)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


class Cp936Tree(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, 'src')
        self.dst = os.path.join(self.tmp.name, 'copy')

    def tearDown(self):
        self.tmp.cleanup()

    def test_sources_are_converted_and_other_files_copied(self):
        write(os.path.join(self.src, 'a', 'x.cpp'), '// 注释\nconst char* s = "确定";\n'.encode('utf-8'))
        seed = bytes([0xC7, 0x5C, 0x22, 0xFF, 0x00])  # a binary seed: never converted
        write(os.path.join(self.src, 'a', 'seed.bin'), seed)
        write(os.path.join(self.src, 'build', 'out.o'), b'not copied')
        self.assertEqual(0, run(self.src, self.dst).returncode)
        self.assertEqual('// 注释\nconst char* s = "确定";\n'.encode('gbk'), read(os.path.join(self.dst, 'a', 'x.cpp')))
        self.assertEqual(seed, read(os.path.join(self.dst, 'a', 'seed.bin')))
        self.assertFalse(os.path.exists(os.path.join(self.dst, 'build')))
        self.assertTrue(os.path.exists(os.path.join(self.dst, '.veko-cp936')))

    def test_unchanged_files_are_left_and_removed_ones_go(self):
        write(os.path.join(self.src, 'x.h'), b'int a;\n')
        write(os.path.join(self.src, 'old.h'), b'int b;\n')
        self.assertEqual(0, run(self.src, self.dst).returncode)
        os.utime(os.path.join(self.dst, 'x.h'), (1000, 1000))
        os.remove(os.path.join(self.src, 'old.h'))
        self.assertEqual(0, run(self.src, self.dst).returncode)
        self.assertEqual(1000, int(os.path.getmtime(os.path.join(self.dst, 'x.h'))), 'rewritten without a change')
        self.assertFalse(os.path.exists(os.path.join(self.dst, 'old.h')))

    def test_refused_characters_and_places(self):
        cases = [
            ('a trail byte that is a backslash', '"荺"'.encode('utf-8'), 'backslash'),
            ('no code page 936 form', '"\U0001F600"'.encode('utf-8'), 'iconv'),
            ('not UTF-8', b'"\xff"', 'iconv'),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                write(os.path.join(self.src, 'bad.cpp'), text)
                done = run(self.src, self.dst)
                self.assertEqual(1, done.returncode)
                self.assertIn('bad.cpp', done.stderr)
                self.assertIn(message, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dst, '.veko-cp936')))
        os.remove(os.path.join(self.src, 'bad.cpp'))
        self.assertEqual(2, run(self.src, os.path.join(self.src, 'copy')).returncode, 'a copy inside the sources')
        self.assertEqual(2, run(self.src, self.src).returncode)


if __name__ == '__main__':
    unittest.main()
