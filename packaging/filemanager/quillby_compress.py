# SPDX-License-Identifier: GPL-3.0-or-later
# "Compress with quillby" in the GNOME Files (Nautilus) menu, loaded by nautilus-python from
# /usr/share/nautilus-python/extensions. Shown when every selected item is a local PNG, JPEG or
# WebP picture or a folder; it starts quillby with the paths, which hands them to an open
# window or opens one.
import gi

gi.require_version("Nautilus", "4.0")
from gi.repository import GLib, GObject, Gio, Nautilus  # noqa: E402

# By media type, as the desktop entry, the Dolphin service menu and the Nemo action list them.
PICTURE_TYPES = ("image/png", "image/jpeg", "image/webp")


def launch(argv):
    """Starts argv[0] with the other items as its arguments, each one argument, no shell."""
    return Gio.Subprocess.new(argv, Gio.SubprocessFlags.NONE)


def local_paths(files):
    """The selection's paths when every item is a local picture or folder; None otherwise."""
    paths = []
    for info in files:
        # Another scheme (a network share, the Trash, a search) has no path quillby can open.
        if info.get_uri_scheme() != "file":
            return None
        path = info.get_location().get_path()
        if not path:
            return None
        if not info.is_directory() and not any(info.is_mime_type(kind) for kind in PICTURE_TYPES):
            return None
        paths.append(path)
    return paths or None


class QuillbyMenu(GObject.GObject, Nautilus.MenuProvider):
    def get_file_items(self, *args):
        # Nautilus 43 passes the selection alone; older ones passed the window first.
        paths = local_paths(args[-1])
        if not paths:
            return []
        item = Nautilus.MenuItem(
            name="Quillby::compress",
            label="Compress with quillby",
            tip="Shrink the selected images, or the images in the selected folders, with quillby",
            icon="io.github.quillby.Quillby",
        )
        item.connect("activate", self._activate, paths)
        return [item]

    @staticmethod
    def _activate(_item, paths):
        # The paths are absolute, so none is taken for an option.
        try:
            launch(["quillby", *paths])
        except GLib.Error as error:
            print(f"quillby could not be started: {error.message}")
