#!/usr/bin/env python3
"""Fails on any #include that goes against the order of the layers.

The framework's folders, lowest first (one layer may span two folders):

    platform < foundation < media < scene, sprites < app < dialogs < shell < game

A file includes headers of its own layer and lower ones only. The game may
include every framework layer; the framework never includes the game. A
folder under the framework's src/ that is not in the map fails the check, so a
new folder is placed in the order before its first file lands. Folders of the
map that do not exist yet are simply empty.

The game has an order of its own, lowest first:

    state < hud < dialogs < screens (the screens' base) < screens/<screen> < controller

state/ holds data, the storyline and the save; hud/ the panel's widgets;
dialogs/ the game's dialogs; the files right under screens/ and
screens/scarab/ the base every screen shares; each other folder under
screens/ is one screen, which includes neither another screen nor the
controller (it reaches the controller through a host interface of its own);
controller/ ties them together. A folder of game/ that is not in the map
fails the check too; a new folder under screens/ is a screen.

A forward declaration ("class Framework;") names a class without including
its header. One in a lower folder of a class that a higher folder defines is
known rather than found: each is listed in FORWARD_DECLARATIONS with its
reason, and an unlisted one fails the check as an include against the order
would.

Usage: check_layers.py [ROOT]   (ROOT defaults to the checkout holding this
script). Exit status 0 when every include keeps the order, 1 otherwise, with
one line per offending include: file:line: what it includes and why not.
"""

import fnmatch
import os
import re
import sys

FRAMEWORK = "libraries/obrinth/framework"
GAME = "game"

# Rank of each framework folder; equal ranks are one layer in two folders
# (the scene and its sprites call each other by design).
RANKS = {
    "platform": 0,
    "foundation": 1,
    "media": 2,
    "scene": 3,
    "sprites": 3,
    "app": 4,
    "dialogs": 5,
    "shell": 6,
}
GAME_RANK = 7

# The game's folders, which no framework file may include; the game may grow
# more, which are found on disk as well.
GAME_FOLDERS = {"controller", "state", "dialogs", "screens", "hud"}

# The order inside the game, lowest first. The screens' base is the files
# right under screens/ and the shared parts in SCREEN_BASE_FOLDERS; every
# other folder under screens/ is one screen, at SCREEN_RANK, closed to the
# other screens.
GAME_RANKS = {
    "state": 0,
    "hud": 1,
    "dialogs": 2,
    "screens": 3,
    "controller": 5,
}
SCREEN_BASE_FOLDERS = {"scarab"}
SCREEN_RANK = 4

# Includes against the order that the design keeps, each with its reason.
# (including file pattern, included header pattern, reason)
EXCEPTIONS = [
    # The framework object owns the primary animation manager and the sprite
    # that hosts a second one; both ask it for the screen, the fonts and the
    # input routing, and queue the application's event records.
    ("*/src/scene/AnimationManager.h", "app/EventQueue.h",
     "the animation manager queues the application's input events"),
    ("*/src/scene/AnimationManager*.cpp", "app/Framework.h",
     "the framework object owns the animation manager and answers its screen questions"),
    ("*/src/scene/AnimationManagerInput.cpp", "app/Event.h",
     "the animation manager routes the application's input events"),
    ("*/src/sprites/CastMemberAnimationManager.cpp", "app/Framework.h",
     "the hosted animation manager is made for the framework object"),
    # The framework object owns the shell's settings, splash cursors and web
    # requests, which the design places in the shell.
    ("*/src/app/Framework*.cpp", "shell/ConfigFileVendor.h",
     "the framework object reads the vendor settings at start-up"),
    ("*/src/app/Framework*.cpp", "shell/ConfigFileSplash.h",
     "the framework object makes the cursors the splash settings describe"),
    ("*/src/app/Framework*.cpp", "shell/WebUpdater.h",
     "the framework object owns the current web request"),
    # The game keeps its order without exception: the screens reach the
    # controller through its host interfaces (ScreenHost, HudHost), the
    # level-end dialogs their board through LevelEndHost.
]

# Bodies that live one folder above their class, named here so that they are
# known rather than found: they include nothing against the order, but their
# class's header promises operations that only a higher folder can carry out.
#  - ConfigFile's asset bodies (media/ConfigFileImages.cpp, ConfigFileSounds.cpp,
#    ConfigFileFonts.cpp): the configuration reader's image, sound and font
#    sections build media objects.
#  - StringUtils::WordWrap (media/StringUtilsWordWrap.cpp): wrapping measures
#    text with a font.
SPLIT_BODIES = [
    "src/media/ConfigFileImages.cpp",
    "src/media/ConfigFileSounds.cpp",
    "src/media/ConfigFileFonts.cpp",
    "src/media/StringUtilsWordWrap.cpp",
]

# Forward declarations of a class that a higher folder defines, each with its
# reason. They sit beside the split bodies: a lower folder names the class
# (a pointer it keeps or hands on, a hook's parameter) and never includes its
# header, so nothing it compiles depends on the higher folder.
# (declaring file pattern, class, reason)
FORWARD_DECLARATIONS = [
    # The configuration reader's asset sections (their bodies are in media/).
    ("*/src/foundation/ConfigFile.h", "Font", "the reader opens and keeps the fonts of its font sections"),
    ("*/src/foundation/ConfigFile.h", "Image", "the reader makes the pictures of its image sections"),
    ("*/src/foundation/ConfigFile.h", "ImageResource", "the reader makes the sheets of its image sections"),
    ("*/src/foundation/ConfigFile.h", "Sound", "the reader opens and keeps the sounds of its sound sections"),
    ("*/src/foundation/StringUtils.h", "Font", "WordWrap measures text with a font (its body is in media/)"),
    # The cue reporters below the sprites (sounds, screen fades) name the
    # sprite only as the reporter a listener is told of.
    ("*/src/media/CueListener.h", "CastMember", "a cue names the sprite that reports it"),
    # The scene and its sprites meet the application, the dialogs and the
    # shell through pointers and hooks only.
    ("*/src/scene/AnimationManager.h", "Event", "the manager filters the application's input events"),
    ("*/src/scene/AnimationManager.h", "Framework", "the application object owns and builds the manager"),
    ("*/src/scene/Cast.h", "AppScript", "a scene that dies asks the shell's script about each sprite"),
    ("*/src/scene/Cast.h", "CastMemberDialog", "the scene's dialog slots hand their dialog out"),
    ("*/src/scene/DialogAttachListener.h", "CastMemberDialog",
     "a listener is told which dialog takes or leaves a slot"),
    ("*/src/sprites/CastMemberAnimationManager.h", "Event", "the hosted scene's sprite filters its input events"),
    ("*/src/sprites/CastMemberAnimationManager.h", "Framework",
     "the hosted scene's sprite makes its manager for the application object"),
    ("*/src/sprites/DialogSprite.h", "CastMemberDialog", "the dialog is the one kind of dialog sprite"),
    ("*/src/sprites/HostedSceneSprite.h", "Event", "the host sprite filters its hosted scene's input events"),
    # The application object keeps the shell's settings and web request.
    ("*/src/app/Framework.h", "ConfigFileSplash", "the application makes the cursors the splash settings name"),
    ("*/src/app/Framework.h", "ConfigFileVendor", "the application owns the vendor settings it reads at start"),
    ("*/src/app/Framework.h", "WebUpdater", "the application owns the current web request"),
    # The game's state.
    ("game/state/CGameHintsAgent.h", "CMTarsiScreen", "the hint agent remembers the screen that owns it"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# "class Name;" or "struct Name;" on a line of its own (not "friend class").
FORWARD = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*;')
# The head of a class definition: "class Name", "class Name final : Base {",
# without the semicolon of a declaration.
DEFINITION = re.compile(r'^\s*(?:class|struct)\s+(\w+)\b(?:\s+final)?\s*(?::[^;]*)?(?:\{[^;]*)?$')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def game_layer(path_in_game):
    """(rank, name) inside the game of a path below game/ ("screens/map/X.h");
    (None, folder) for a folder missing from the game's map; None for a file
    right under game/."""
    parts = path_in_game.split("/")
    if len(parts) < 2:
        return None
    folder = parts[0]
    if folder == "screens":
        if len(parts) == 2 or parts[1] in SCREEN_BASE_FOLDERS:
            return GAME_RANKS["screens"], "screens" if len(parts) == 2 else "screens/" + parts[1]
        return SCREEN_RANK, "screens/" + parts[1]
    if folder in GAME_RANKS:
        return GAME_RANKS[folder], folder
    return None, folder


def game_include_allowed(rank, folder, target_rank, target):
    if target == folder or target_rank < rank:
        return True
    # The screens' base is one layer over two folders; two screens never meet.
    return target_rank == rank and rank == GAME_RANKS["screens"]


def layer_of_file(rel):
    """(rank, name) of a source file by its folder; None outside the checked trees;
    (None, folder) for a framework folder missing from the map."""
    parts = rel.split("/")
    fw = FRAMEWORK.split("/")
    if parts[:len(fw)] == fw:
        rest = parts[len(fw):]
        if len(rest) >= 2 and rest[0] == "platform":
            return RANKS["platform"], "platform"
        if len(rest) >= 3 and rest[0] == "src":
            folder = rest[1]
            return RANKS.get(folder), folder
        return None
    if parts[0] == GAME and len(parts) >= 3:
        return GAME_RANK, "game"
    return None


def excepted(rel, header):
    for file_pattern, header_pattern, _ in EXCEPTIONS:
        if fnmatch.fnmatch(rel, file_pattern) and fnmatch.fnmatch(header, header_pattern):
            return True
    return False


def place_of_file(rel):
    """("framework" or "game", rank, folder) of a checked source file; None
    outside the checked trees or in a folder missing from the order."""
    layer = layer_of_file(rel)
    if layer is None:
        return None
    if rel.startswith(GAME + "/"):
        in_game = game_layer(rel[len(GAME) + 1:])
        if in_game is None or in_game[0] is None:
            return None
        return ("game",) + in_game
    if layer[0] is None:
        return None
    return ("framework",) + layer


def may_name(declaring, defining):
    """Whether a file at the place declaring may name a class defined at the
    place defining, as it might include its header."""
    if declaring[0] == "framework":
        return defining[0] == "framework" and defining[1] <= declaring[1]
    if defining[0] == "framework":
        return True
    return game_include_allowed(declaring[1], declaring[2], defining[1], defining[2])


def listed_forward(rel, name):
    for file_pattern, listed, _ in FORWARD_DECLARATIONS:
        if listed == name and fnmatch.fnmatch(rel, file_pattern):
            return True
    return False


def source_files(root):
    """(relative path, place) of every checked source file, in a stable order."""
    for top in (FRAMEWORK, GAME):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    place = place_of_file(rel)
                    if place is not None:
                        yield rel, place


def check_forward_declarations(root):
    """One line per forward declaration of a class that only a higher folder
    defines, unless FORWARD_DECLARATIONS lists it."""
    definitions = {}  # class name -> the places of the headers that define it
    declarations = []
    for rel, place in source_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = FORWARD.match(line)
                if match:
                    declarations.append((rel, number, match.group(1), place))
                    continue
                match = DEFINITION.match(line)
                if match and rel.endswith((".h", ".hpp")):
                    definitions.setdefault(match.group(1), []).append((place, rel))
    problems = []
    for rel, number, name, place in declarations:
        defined = definitions.get(name)
        # A class defined nowhere in the trees is a library's ("SDL_Surface").
        if not defined or any(may_name(place, where) for where, _ in defined):
            continue
        if listed_forward(rel, name):
            continue
        where, header = defined[0]
        problems.append("%s:%d: declares class %s of %s ahead: %s may not name %s "
                        "(list it in FORWARD_DECLARATIONS of tools/check_layers.py with its reason)"
                        % (rel, number, name, header,
                           place[2] if place[0] == "framework" else "game/" + place[2],
                           where[2] if where[0] == "framework" else "game/" + where[2]))
    return problems


def check(root):
    game_folders = set(GAME_FOLDERS)
    game_dir = os.path.join(root, GAME)
    if os.path.isdir(game_dir):
        game_folders.update(d for d in os.listdir(game_dir) if os.path.isdir(os.path.join(game_dir, d)))
    framework_src = os.path.join(root, FRAMEWORK, "src")

    problems = []
    for top in (FRAMEWORK, GAME):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                layer = layer_of_file(rel)
                if layer is None:
                    continue
                rank, folder = layer
                in_game = None
                if top == GAME:
                    in_game = game_layer(rel[len(GAME) + 1:])
                    if in_game is not None and in_game[0] is None:
                        rank, folder = in_game
                if rank is None:
                    problems.append("%s: the folder %s/ has no place in the order of the layers "
                                    "(add it to tools/check_layers.py)" % (rel, folder))
                    continue
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        header = match.group(1)
                        first = header.split("/")[0] if "/" in header else None
                        if first is None:
                            continue  # a library header ("SDL_image.h") or a same-folder one
                        if first in RANKS:
                            target, what = RANKS[first], first
                            # The game keeps a dialogs/ folder too: a header found only there is the game's.
                            if (first in game_folders and os.path.isfile(os.path.join(game_dir, header))
                                    and not os.path.isfile(os.path.join(framework_src, header))):
                                target, what = GAME_RANK, "the game"
                        elif first in game_folders:
                            target, what = GAME_RANK, "the game"
                        else:
                            continue  # a library's or the tests' folder ("gtest/gtest.h")
                        if in_game is not None and target == GAME_RANK:
                            # Both in the game: the game's own order.
                            target_layer = game_layer(header)
                            if (target_layer is None or target_layer[0] is None
                                    or game_include_allowed(in_game[0], in_game[1], *target_layer)
                                    or excepted(rel, header)):
                                continue
                            problems.append('%s:%d: includes "%s": game/%s may not include game/%s '
                                            '(only its own folder and lower ones%s)'
                                            % (rel, number, header, in_game[1], target_layer[1],
                                               "; two screens never include each other"
                                               if target_layer[0] == SCREEN_RANK == in_game[0] else ""))
                            continue
                        if target <= rank or excepted(rel, header):
                            continue
                        problems.append('%s:%d: includes "%s": %s may not include %s (%s)'
                                        % (rel, number, header, folder, what,
                                           "the framework never includes the game" if target == GAME_RANK
                                           else "only its own layer and lower ones"))
    return problems + check_forward_declarations(root)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(root, FRAMEWORK)):
        print("check_layers: no framework under %s" % root, file=sys.stderr)
        return 2
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print("check_layers: %d include(s) against the order of the layers" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
