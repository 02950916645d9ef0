"""What the scripts that write the gazetteer's lists of given names share: the readers of the lists and of the
dictionaries, which scripts/refresh-given-names-world.py holds, and the folder of the lists."""
import importlib.util
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAZETTEER = ROOT / "resources" / "detector" / "gazetteer"


def world_script():
    """The script that writes the list of births in the United States, whose readers of the lists and dictionaries
    the other scripts share."""
    spec = importlib.util.spec_from_file_location("refresh_given_names_world",
                                                  ROOT / "scripts" / "refresh-given-names-world.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module
