#!/usr/bin/python3
"""Makes the bundled TrueType fonts in fonts/ from their npm packages @fontsource/NAME.

fontsource ships each face (all of them under the SIL Open Font Licence) only as web fonts cut into
unicode-range subsets. Each face is joined back into one TrueType file, fonts/FAMILY-Regular.ttf
(the family without spaces, which is how the program finds a family's file without opening it), and
its package's LICENSE is copied to fonts/OFL-FAMILY.txt:

  - a Latin face: its latin and latin-ext subsets (vietnamese, cyrillic and greek are left out);
  - a Chinese face: every subset. A "chinese-simplified" file lacks about a thousand GB2312 hanzi
    that the numbered subsets hold, so all of them are needed.

The subsets are cut from the same font and keep its glyph names, so each glyph is copied once under
its own name (the script stops if two subsets give one name to different outlines). The latin subset
is the base, so its kerning and substitutions keep the glyph names they refer to. TrueType rather than
WOFF2 because a WOFF2 file is decompressed into memory every time it is opened, which costs the
program tens of milliseconds and megabytes at every start. Only the regular (400) weight is taken.

ZCOOL XiaoWei, Liu Jian Mao Cao, Zhi Mang Xing, Ma Shan Zheng, Great Vibes and Dancing Script came as
whole TrueType files from their upstream projects and are kept as they are (the tiles' pixels depend
on them); this script makes every other bundled file. Made from @fontsource/long-cang 5.3.0, Long
Cang's file differs from the committed one only in the date in its head table and the byte layout of
its name table (same strings): the committed file was joined by an earlier form of this script. Only this script needs the packages and
fontTools; the build uses the committed files:

    apt-get install python3-fonttools python3-brotli
    (cd /tmp && npm pack @fontsource/long-cang @fontsource/allura ...)   # the names in FACES
    /usr/bin/python3 scripts/make_bundled_fonts.py /tmp/fontsource-*.tgz

(the system Python: it is the one that apt gives fontTools to). Packages not in FACES are refused.
"""

import argparse
import pathlib
import re
import tarfile
import tempfile

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4, cmap_format_12

ROOT = pathlib.Path(__file__).resolve().parent.parent

# npm package name (without @fontsource/) -> whether it is a Chinese face (all subsets joined).
# Looked at with real names and left out: homemade-apple, satisfy and yellowtail (Apache licence, not
# the OFL); monsieur-la-doulaise (its capitals X, Z and S cannot be read in a romanised name);
# zcool-qingke-huangyou (a heavy, square poster face, nothing like a signature, and 7.5 MB);
# lxgw-wenkai (no regular weight in the package, and the family is the Debian package
# fonts-lxgw-wenkai already, a stand-in of the tiles: a second copy of one family cannot be told apart).
FACES = {
    "long-cang": True,
    "zcool-kuaile": True,
    "lxgw-wenkai-tc": True,
    "allura": False,
    "alex-brush": False,
    "pinyon-script": False,
    "sacramento": False,
    "parisienne": False,
    "herr-von-muellerhoff": False,
    "mr-de-haviland": False,
    "cedarville-cursive": False,
    "ms-madi": False,
    "corinthia": False,
    "ephesis": False,
    "birthstone": False,
    "italianno": False,
    "marck-script": False,
    "caveat": False,
}

# Tables indexed by glyph that a join would leave stale; the font system does without them.
STALE_TABLES = ("hdmx", "LTSH", "VDMX", "DSIG")


def subset_files(folder, name, chinese):
    files = sorted(folder.glob(f"package/files/{name}-*-400-normal.woff2"))
    subset = lambda f: f.name[len(name) + 1 : -len("-400-normal.woff2")]
    latin = [f for f in files if subset(f) == "latin"]
    if not latin:
        raise SystemExit(f"@fontsource/{name}: no latin subset of the regular weight")
    if chinese:
        if not any(subset(f).startswith("chinese") for f in files):
            raise SystemExit(f"@fontsource/{name}: no chinese subset")
        return latin[0], files
    return latin[0], [f for f in files if subset(f) in ("latin", "latin-ext")]


def os2_source(base, files):
    # A Chinese subset's OS/2 table declares the CJK ranges and code pages; the Latin one does not.
    chinese = [f for f in files if "-chinese-" in f.name]
    return chinese[0] if chinese else base


def outline(table, data):
    # Points and contours with components resolved: a composite's bytes hold glyph numbers, which
    # differ from subset to subset.
    data.expand(table)
    coordinates, ends, flags = data.getCoordinates(table)
    components = [c.glyphName for c in data.components] if data.isComposite() else []
    return list(coordinates), list(ends), bytes(flags), components


def copy_glyph(font, part, glyph, outlines):
    data = part["glyf"][glyph]
    shape = outline(part["glyf"], data)
    if glyph in outlines:
        if outlines[glyph] != shape:
            raise SystemExit(f"two subsets give the glyph name {glyph} to different outlines")
        return False
    outlines[glyph] = shape
    font["glyf"].glyphs[glyph] = data
    font["hmtx"].metrics[glyph] = part["hmtx"][glyph]
    if "vmtx" in font and "vmtx" in part:
        font["vmtx"].metrics[glyph] = part["vmtx"][glyph]
    return True


def join(base, files):
    font = TTFont(base)
    if "glyf" not in font:
        raise SystemExit(f"{base.name}: not TrueType outlines")
    order = list(font.getGlyphOrder())
    outlines = {}
    for glyph in order:
        copy_glyph(font, font, glyph, outlines)
    characters = dict(font.getBestCmap())
    for path in files:
        part = TTFont(path)
        for glyph in part.getGlyphOrder():
            if copy_glyph(font, part, glyph, outlines):
                order.append(glyph)
        for code, glyph in part.getBestCmap().items():
            characters.setdefault(code, glyph)
    font.setGlyphOrder(order)
    font["glyf"].glyphOrder = order
    font["maxp"].numGlyphs = len(order)
    font["post"].formatType = 2.0
    font["post"].extraNames = []
    font["post"].mapping = {}
    font["cmap"].tables = cmap_tables(characters)
    font["OS/2"] = TTFont(os2_source(base, files))["OS/2"]
    font["OS/2"].usFirstCharIndex = min(characters)
    font["OS/2"].usLastCharIndex = min(max(characters), 0xFFFF)
    if "GSUB" in font and not (font["GSUB"].table.LookupList and font["GSUB"].table.LookupList.LookupCount):
        del font["GSUB"]  # empty in Long Cang's subsets
    for tag in STALE_TABLES:
        if tag in font:
            del font[tag]
    font.flavor = None
    font.recalcTimestamp = False  # the base subset's date: the same package makes the same bytes
    return font, len(characters)


def cmap_tables(characters):
    bmp = cmap_format_4(4)
    bmp.platformID, bmp.platEncID, bmp.language = 3, 1, 0
    bmp.cmap = {code: name for code, name in characters.items() if code <= 0xFFFF}
    tables = [bmp]
    if any(code > 0xFFFF for code in characters):
        full = cmap_format_12(12)
        full.platformID, full.platEncID, full.language = 3, 10, 0
        full.cmap = dict(characters)
        tables.append(full)
    return tables


def package_name(archive):
    match = re.fullmatch(r"fontsource-(.+)-\d+\.\d+\.\d+\.tgz", pathlib.Path(archive).name)
    if not match or match.group(1) not in FACES:
        raise SystemExit(f"{archive}: not one of the packages of FACES")
    return match.group(1)


def make(archive, out):
    name = package_name(archive)
    with tempfile.TemporaryDirectory() as temp:
        with tarfile.open(archive) as package:
            package.extractall(temp)
        base, files = subset_files(pathlib.Path(temp), name, FACES[name])
        font, count = join(base, files)
        stem = font["name"].getBestFamilyName().replace(" ", "")
        target = out / f"{stem}-Regular.ttf"
        font.save(target)
        licence = (pathlib.Path(temp) / "package" / "LICENSE").read_text()
        if "SIL Open Font License" not in licence:
            raise SystemExit(f"@fontsource/{name}: the licence is not the SIL Open Font Licence")
        (out / f"OFL-{stem}.txt").write_text(licence)
    print(f"{target}: {count} characters from {len(files)} subsets")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("packages", nargs="+", help="the .tgz files that npm pack @fontsource/NAME made")
    parser.add_argument("--out", default=ROOT / "fonts", type=pathlib.Path, help="the folder to write to")
    args = parser.parse_args()
    for archive in args.packages:
        make(archive, args.out)


if __name__ == "__main__":
    main()
