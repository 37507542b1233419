# SPDX-License-Identifier: GPL-3.0-or-later
# tst_nautilus_menu.py <the extension's file>
# Loads the GNOME Files extension as nautilus-python does, with the real Nautilus 4.0
# introspection module, and asks it for its menu with real Nautilus.FileInfo objects (the
# interface, implemented here as Nautilus implements it for its files). Activating the item
# runs a stand-in quillby found on PATH through the extension's own launcher.
# Exit 77 (skipped) when python3-gi or the Nautilus typelib is missing.
import importlib.util
import os
import sys
import tempfile
import unittest

try:
    import gi

    gi.require_version("Nautilus", "4.0")
    from gi.repository import GObject, Gio, Nautilus
except (ImportError, ValueError) as missing:
    print(f"SKIP: {missing}")
    sys.exit(77)

EXTENSION = sys.argv.pop(1) if len(sys.argv) > 1 else None


def load_extension():
    module_source = importlib.util.spec_from_file_location("quillby_compress", EXTENSION)
    module = importlib.util.module_from_spec(module_source)
    module_source.loader.exec_module(module)
    return module


class File(GObject.Object, Nautilus.FileInfo):
    """One selected item, answering as Nautilus's own file objects do."""

    def __init__(self, uri, mime_type, fuse_path=None):
        super().__init__()
        self.uri = uri
        self.mime_type = mime_type
        self.fuse_path = fuse_path

    def do_get_uri(self):
        return self.uri

    def do_get_uri_scheme(self):
        return self.uri.split(":", 1)[0]

    def do_get_location(self):
        # A mounted share's files can have a path too (through gvfs), yet are not local.
        if self.fuse_path:
            return Gio.File.new_for_path(self.fuse_path)
        return Gio.File.new_for_uri(self.uri)

    def do_get_mime_type(self):
        return self.mime_type

    def do_is_mime_type(self, mime_type):
        return Gio.content_type_is_a(self.mime_type, mime_type)

    def do_is_directory(self):
        return self.mime_type == "inode/directory"

    def do_get_name(self):
        return self.do_get_location().get_basename()


def local(path, mime_type):
    return File(Gio.File.new_for_path(path).get_uri(), mime_type)


# name, selection, the paths the item hands over (None: no item)
CASES = [
    ("one PNG", [local("/home/me/a.png", "image/png")], ["/home/me/a.png"]),
    ("pictures of each type, names with spaces and quotes",
     [local("/home/me/My Shots/b c.jpg", "image/jpeg"), local("/home/me/it's.webp", "image/webp"),
      local("/home/me/$(x);.png", "image/png")],
     ["/home/me/My Shots/b c.jpg", "/home/me/it's.webp", "/home/me/$(x);.png"]),
    ("a folder and a picture", [local("/home/me/Export", "inode/directory"), local("/tmp/d.png", "image/png")],
     ["/home/me/Export", "/tmp/d.png"]),
    ("a picture and a text file", [local("/home/me/a.png", "image/png"), local("/home/me/notes.txt", "text/plain")],
     None),
    ("a GIF", [local("/home/me/e.gif", "image/gif")], None),
    ("a picture on a network share", [File("sftp://host/srv/a.png", "image/png")], None),
    ("a picture on a share that gvfs gives a path",
     [File("sftp://host/srv/a.png", "image/png", "/run/user/1000/gvfs/sftp:host=host/srv/a.png")], None),
    ("a local picture and one on a network share",
     [local("/home/me/a.png", "image/png"), File("smb://host/share/b.png", "image/png")], None),
    ("nothing selected", [], None),
]


class NautilusMenu(unittest.TestCase):
    def setUp(self):
        self.module = load_extension()
        providers = [value for value in vars(self.module).values()
                     if isinstance(value, type) and issubclass(value, Nautilus.MenuProvider)]
        self.assertEqual(len(providers), 1, "one menu provider")
        self.provider = providers[0]()
        self.launched = []
        self.processes = []
        real_launch = self.module.launch

        def recording_launch(argv):
            self.launched.append(list(argv))
            self.processes.append(real_launch(argv))
            return self.processes[-1]

        self.module.launch = recording_launch

    def test_items(self):
        for name, files, paths in CASES:
            with self.subTest(name):
                items = self.provider.get_file_items(files)
                if paths is None:
                    self.assertEqual(items, [])
                    continue
                self.assertEqual(len(items), 1)
                item = items[0]
                self.assertIsInstance(item, Nautilus.MenuItem)
                self.assertEqual(item.props.label, "Compress with quillby")
                self.assertEqual(item.props.icon, "io.github.quillby.Quillby")
                self.assertEqual(self.launched, [])

    def test_activating_starts_quillby_with_each_path_one_argument(self):
        with tempfile.TemporaryDirectory() as scratch:
            told = os.path.join(scratch, "argv")
            fake = os.path.join(scratch, "quillby")
            with open(fake, "w") as script:
                script.write('#!/bin/sh\nprintf "%s\\0" "$@" > "$QUILLBY_TOLD"\n')
            os.chmod(fake, 0o755)
            os.environ["PATH"] = scratch + os.pathsep + os.environ.get("PATH", "")
            os.environ["QUILLBY_TOLD"] = told
            for name, files, paths in CASES:
                if paths is None:
                    continue
                with self.subTest(name):
                    self.launched.clear()
                    self.processes.clear()
                    items = self.provider.get_file_items(files)
                    items[0].activate()
                    self.assertEqual(self.launched, [["quillby", *paths]])
                    # The program got each path whole, however it is spelled.
                    self.processes[0].wait_check()
                    with open(told, "rb") as received:
                        got = received.read().decode().split("\0")[:-1]
                    self.assertEqual(got, paths)

    def test_older_signature_with_a_window_first(self):
        items = self.provider.get_file_items(None, [local("/home/me/a.png", "image/png")])
        self.assertEqual(len(items), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
