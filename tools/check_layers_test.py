#!/usr/bin/env python3
"""Tests of check_layers.py on small trees made in a temporary folder."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
SRC = "libraries/obrinth/framework/src"


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.root = self._dir.name
        # A tree that keeps the order: each folder includes itself and lower ones.
        self.write(SRC + "/foundation/File.h", '#include "platform/Platform.h"\n')
        self.write("libraries/obrinth/framework/platform/Platform.h", "#include <string>\n")
        self.write(SRC + "/media/Canvas.h", '#include "foundation/File.h"\n#include "SDL_image.h"\n')
        self.write(SRC + "/scene/Cast.h", '#include "sprites/CastMember.h"\n#include "media/Canvas.h"\n')
        self.write(SRC + "/sprites/CastMember.h", '#include "scene/Cast.h"\n')
        self.write(SRC + "/app/Framework.h", '#include "scene/Cast.h"\n')
        self.write("game/controller/TheGame.h", '#include "app/Framework.h"\n#include "state/Player.h"\n')

    def tearDown(self):
        self._dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)

    def run_check(self):
        return subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True)

    def test_a_tree_in_order_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_wrong_includes_fail_naming_file_line_and_header(self):
        cases = [
            (SRC + "/foundation/Bad.cpp", '#include "media/Canvas.h"', "foundation may not include media"),
            (SRC + "/media/Bad.cpp", '#include "app/Framework.h"', "media may not include app"),
            ("libraries/obrinth/framework/platform/Bad.cpp", '#include "foundation/File.h"',
             "platform may not include foundation"),
            (SRC + "/sprites/Bad.cpp", '#include "shell/AppScript.h"', "sprites may not include shell"),
            (SRC + "/dialogs/Bad.cpp", '  #  include "shell/AppScript.h"', "dialogs may not include shell"),
            (SRC + "/shell/Bad.cpp", '#include "controller/TheGame.h"', "the framework never includes the game"),
            (SRC + "/app/Bad.cpp", '#include "screens/match3/Board.h"', "the framework never includes the game"),
        ]
        for rel, line, reason in cases:
            with self.subTest(rel=rel):
                self.write(rel, "// one line before\n" + line + "\n")
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(rel + ":2:", result.stdout)
                self.assertIn(reason, result.stdout)
                os.remove(os.path.join(self.root, rel))

    def test_a_game_dialog_header_is_the_games(self):
        self.write("game/dialogs/PlayDialog.h", "\n")
        self.write(SRC + "/shell/Menu.cpp", '#include "dialogs/PlayDialog.h"\n')
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("the framework never includes the game", result.stdout)
        # The framework's own dialogs sit below the shell.
        self.write(SRC + "/dialogs/PlayDialog.h", "\n")
        self.assertEqual(self.run_check().returncode, 0)

    def test_a_folder_missing_from_the_order_fails(self):
        self.write(SRC + "/widgets/Knob.h", '#include "media/Canvas.h"\n')
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("widgets/ has no place in the order", result.stdout)

    def test_named_exceptions_pass_and_nothing_more(self):
        self.write(SRC + "/scene/AnimationManager.cpp", '#include "app/Framework.h"\n')
        self.assertEqual(self.run_check().returncode, 0)
        self.write(SRC + "/scene/AnimationManager.cpp", '#include "app/Application.h"\n')
        self.assertEqual(self.run_check().returncode, 1)

    def test_the_game_may_include_every_layer(self):
        self.write("game/screens/match3/Board.cpp",
                   "".join('#include "%s/X.h"\n' % f for f in
                           ("platform", "foundation", "media", "scene", "sprites", "app", "dialogs", "shell")))
        self.assertEqual(self.run_check().returncode, 0)

    def test_the_games_folders_keep_their_own_order(self):
        # The headers the game's files include, each in its folder.
        for rel in ("game/state/Save.h", "game/hud/Panel.h", "game/dialogs/EndDialog.h",
                    "game/screens/Screen.h", "game/screens/scarab/Scarab.h", "game/screens/map/Map.h",
                    "game/screens/search/Search.h", "game/controller/Script.h"):
            self.write(rel, "\n")
        allowed = [
            ("game/hud/Clock.cpp", "state/Save.h"),
            ("game/dialogs/End.cpp", "hud/Panel.h"),
            ("game/screens/Screen.cpp", "screens/scarab/Scarab.h"),
            ("game/screens/scarab/Scarab.cpp", "screens/Screen.h"),
            ("game/screens/map/Button.cpp", "screens/Screen.h"),
            ("game/screens/map/Button.cpp", "screens/map/Map.h"),
            ("game/screens/search/Find.cpp", "dialogs/EndDialog.h"),
            ("game/controller/Script.cpp", "screens/search/Search.h"),
        ]
        for rel, header in allowed:
            with self.subTest(rel=rel, header=header):
                self.write(rel, '#include "%s"\n' % header)
                result = self.run_check()
                self.assertEqual(result.returncode, 0, result.stdout)
                os.remove(os.path.join(self.root, rel))
        refused = [
            ("game/state/Load.cpp", "controller/Script.h", "game/state may not include game/controller"),
            ("game/state/Load.cpp", "hud/Panel.h", "game/state may not include game/hud"),
            ("game/hud/Clock.cpp", "dialogs/EndDialog.h", "game/hud may not include game/dialogs"),
            ("game/dialogs/End.cpp", "screens/map/Map.h", "game/dialogs may not include game/screens/map"),
            ("game/screens/Screen.cpp", "screens/map/Map.h", "game/screens may not include game/screens/map"),
            ("game/screens/map/Button.cpp", "screens/search/Search.h", "two screens never include each other"),
            ("game/screens/search/Find.cpp", "controller/Script.h",
             "game/screens/search may not include game/controller"),
        ]
        for rel, header, reason in refused:
            with self.subTest(rel=rel, header=header):
                self.write(rel, '#include "%s"\n' % header)
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(rel + ":1:", result.stdout)
                self.assertIn(reason, result.stdout)
                os.remove(os.path.join(self.root, rel))

    def test_a_game_folder_missing_from_the_order_fails_and_a_new_screen_is_a_screen(self):
        self.write("game/screens/garden/Garden.cpp", '#include "state/Player.h"\n')
        self.assertEqual(self.run_check().returncode, 0)
        self.write("game/widgets/Knob.h", "\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("widgets/ has no place in the order", result.stdout)

    def test_forward_declarations_of_a_higher_folders_class_fail_unless_listed(self):
        self.write(SRC + "/app/Framework.h", '#include "scene/Cast.h"\nclass Framework : public Base {\n};\n')
        self.write(SRC + "/media/Font.h", "class Font {\n};\n")
        self.write(SRC + "/shell/Menu.h", "class Menu final\n{\n};\n")
        self.write("game/screens/Screen.h", "struct Screen {\n};\n")
        self.write("game/state/Save.h", "class Save {\n};\n")
        refused = [
            (SRC + "/scene/Bad.h", "class Framework;", "scene may not name app"),
            (SRC + "/foundation/Bad.cpp", "  struct Font;", "foundation may not name media"),
            (SRC + "/app/Bad.h", "class Menu;", "app may not name shell"),
            (SRC + "/shell/Bad.h", "class Screen;", "shell may not name game/screens"),
            ("game/state/Bad.h", "class Screen;", "game/state may not name game/screens"),
        ]
        for rel, line, reason in refused:
            with self.subTest(rel=rel, line=line):
                self.write(rel, "// one line before\n" + line + "\n")
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(rel + ":2: declares class " + line.split()[-1].rstrip(";"), result.stdout)
                self.assertIn(reason, result.stdout)
                os.remove(os.path.join(self.root, rel))
        allowed = [
            (SRC + "/shell/Fine.h", "class Framework;"),  # a lower folder's class
            (SRC + "/media/Fine.h", "class Font;"),  # its own folder's
            (SRC + "/foundation/Fine.h", "struct SDL_Surface;"),  # a library's
            (SRC + "/foundation/Fine.h", "friend class Font;"),  # not a declaration ahead
            ("game/screens/map/Fine.h", "class Save;"),  # a lower game folder's
            ("game/state/Fine.h", "class Framework;"),  # the framework's, from the game
        ]
        for rel, line in allowed:
            with self.subTest(rel=rel, line=line):
                self.write(rel, line + "\n")
                result = self.run_check()
                self.assertEqual(result.returncode, 0, result.stdout)
                os.remove(os.path.join(self.root, rel))
        # A listed one passes, under its own file only.
        self.write(SRC + "/scene/AnimationManager.h", "class Framework;\n")
        self.assertEqual(self.run_check().returncode, 0)
        self.write(SRC + "/scene/Other.h", "class Framework;\n")
        self.assertEqual(self.run_check().returncode, 1)


if __name__ == "__main__":
    unittest.main()
