"""A reader of X11 PCF bitmap fonts (as Debian's xfonts packages install
them, gzip-compressed): the cell size and each encoded glyph as rows of
pixels in its character cell."""

import gzip
import struct

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_ACCELERATORS = 1 << 1
PCF_BDF_ACCELERATORS = 1 << 8

PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3
PCF_COMPRESSED_METRICS = 0x100


class Table:
    def __init__(self, data, offset):
        self.data = data
        self.format = struct.unpack_from("<I", data, offset)[0]
        self.position = offset + 4
        self.order = ">" if self.format & PCF_BYTE_MASK else "<"

    def read(self, kind):
        value = struct.unpack_from(self.order + kind, self.data, self.position)[0]
        self.position += struct.calcsize(kind)
        return value


class PcfFont:
    def __init__(self, path):
        with gzip.open(path, "rb") as f:
            data = f.read()
        if data[:4] != b"\x01fcp":
            raise ValueError(path + ": not a PCF font")
        count = struct.unpack_from("<I", data, 4)[0]
        tables = {}
        for i in range(count):
            kind, _, _, offset = struct.unpack_from("<4I", data, 8 + 16 * i)
            tables[kind] = offset
        accelerators = tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS))
        self._readAccelerators(Table(data, accelerators))
        self.metrics = self._readMetrics(Table(data, tables[PCF_METRICS]))
        self.bitmaps = self._readBitmaps(Table(data, tables[PCF_BITMAPS]))
        self.encoding = self._readEncodings(Table(data, tables[PCF_BDF_ENCODINGS]))
        self.width = max(m[2] for m in self.metrics)
        self.height = self.ascent + self.descent

    def _readAccelerators(self, table):
        table.position += 8
        self.ascent = table.read("i")
        self.descent = table.read("i")

    def _readMetrics(self, table):
        metrics = []
        if table.format & PCF_COMPRESSED_METRICS:
            for _ in range(table.read("H")):
                metrics.append(tuple(table.read("B") - 0x80 for _ in range(5)))
        else:
            for _ in range(table.read("I")):
                metrics.append(tuple(table.read("h") for _ in range(5)))
                table.read("H")
        return metrics

    def _readBitmaps(self, table):
        count = table.read("I")
        offsets = [table.read("I") for _ in range(count)]
        sizes = [table.read("I") for _ in range(4)]
        start = table.position
        self.glyphPad = 1 << (table.format & 3)
        self.msbFirst = bool(table.format & PCF_BIT_MASK)
        return [table.data[start + o:start + sizes[table.format & 3]] for o in offsets]

    def _readEncodings(self, table):
        first2, last2, first1, last1, _ = (table.read("h") for _ in range(5))
        encoding = {}
        for byte1 in range(first1, last1 + 1):
            for byte2 in range(first2, last2 + 1):
                index = table.read("H")
                if index != 0xFFFF:
                    encoding[byte1 * 256 + byte2] = index
        return encoding

    def glyph(self, code):
        """Rows (top first) of booleans (left first) of the glyph's cell, or
        None when the font has no glyph for the code."""
        if code not in self.encoding:
            return None
        index = self.encoding[code]
        left, right, _, ascent, descent = self.metrics[index]
        rowBytes = ((right - left + 7) // 8 + self.glyphPad - 1) // self.glyphPad * self.glyphPad
        bitmap = self.bitmaps[index]
        cell = [[False] * self.width for _ in range(self.height)]
        for r in range(ascent + descent):
            y = self.ascent - ascent + r
            for k in range(right - left):
                byte = bitmap[r * rowBytes + k // 8]
                bit = (byte >> (7 - k % 8)) & 1 if self.msbFirst else (byte >> (k % 8)) & 1
                x = left + k
                if bit and 0 <= x < self.width and 0 <= y < self.height:
                    cell[y][x] = True
        return cell
