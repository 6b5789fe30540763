#!/usr/bin/env python3
"""Makes an encrypted 7z archive a seed for the fuzz build: its AES keys derived in 2^<power>
rounds instead of the 2^19 that 7zz uses, which the fuzz build refuses.

fuzz_mode_seed.py <archive made by 7zz with -mhc=off> <password> <power> <output>

Every AES coder's data (the encrypted header, when there is one, and the packed streams) is
decrypted with the old key and encrypted again with the new one, and the coder's properties
name the new power; the CRCs of an encrypted header follow. Only what 7zz writes with headers left
uncompressed is handled: a folder's AES coder reads its packed stream directly.
"""
import hashlib
import struct
import sys
import zlib

AES_ID = bytes([0x06, 0xF1, 0x07, 0x01])

# AES-256 (FIPS-197), enough for a few kilobytes of seeds.
def _gf_mul(a, b):
    r = 0
    while b:
        if b & 1:
            r ^= a
        a = ((a << 1) ^ 0x11B) if a & 0x80 else a << 1
        b >>= 1
    return r


def _sbox():
    inverse = [0] * 256
    for a in range(1, 256):
        for b in range(1, 256):
            if _gf_mul(a, b) == 1:
                inverse[a] = b
                break
    rotl = lambda x, n: ((x << n) | (x >> (8 - n))) & 0xFF
    return [b ^ rotl(b, 1) ^ rotl(b, 2) ^ rotl(b, 3) ^ rotl(b, 4) ^ 0x63 for b in inverse]


SBOX = _sbox()
INV_SBOX = [0] * 256
for _i, _s in enumerate(SBOX):
    INV_SBOX[_s] = _i


def _xtime(a):
    return ((a << 1) ^ 0x1B) & 0xFF if a & 0x80 else a << 1


def _mul(a, b):
    r = 0
    while b:
        if b & 1:
            r ^= a
        a = _xtime(a)
        b >>= 1
    return r


def _round_keys(key):
    words = [list(key[i:i + 4]) for i in range(0, 32, 4)]
    rcon = 1
    for i in range(8, 60):
        t = list(words[i - 1])
        if i % 8 == 0:
            t = [SBOX[b] for b in t[1:] + t[:1]]
            t[0] ^= rcon
            rcon = _xtime(rcon)
        elif i % 8 == 4:
            t = [SBOX[b] for b in t]
        words.append([a ^ b for a, b in zip(words[i - 8], t)])
    return [sum(words[4 * r:4 * r + 4], []) for r in range(15)]


def _add(state, key):
    return [a ^ b for a, b in zip(state, key)]


def _shift(state, inverse):
    out = [0] * 16
    for c in range(4):
        for r in range(4):
            source = (c + r) % 4 if not inverse else (c - r) % 4
            out[4 * c + r] = state[4 * source + r]
    return out


def _mix(state, matrix):
    out = []
    for c in range(4):
        col = state[4 * c:4 * c + 4]
        for r in range(4):
            out.append(_mul(col[0], matrix[r][0]) ^ _mul(col[1], matrix[r][1]) ^
                       _mul(col[2], matrix[r][2]) ^ _mul(col[3], matrix[r][3]))
    return out


MIX = [[2, 3, 1, 1], [1, 2, 3, 1], [1, 1, 2, 3], [3, 1, 1, 2]]
INV_MIX = [[14, 11, 13, 9], [9, 14, 11, 13], [13, 9, 14, 11], [11, 13, 9, 14]]


def encrypt_block(keys, block):
    s = _add(list(block), keys[0])
    for r in range(1, 15):
        s = _shift([SBOX[b] for b in s], False)
        if r < 14:
            s = _mix(s, MIX)
        s = _add(s, keys[r])
    return bytes(s)


def decrypt_block(keys, block):
    s = _add(list(block), keys[14])
    for r in range(13, -1, -1):
        s = [INV_SBOX[b] for b in _shift(s, True)]
        s = _add(s, keys[r])
        if r > 0:
            s = _mix(s, INV_MIX)
    return bytes(s)


def cbc(data, key, iv, encrypt):
    keys = _round_keys(key)
    out = bytearray()
    previous = iv
    for i in range(0, len(data), 16):
        block = data[i:i + 16]
        if encrypt:
            previous = encrypt_block(keys, bytes(a ^ b for a, b in zip(block, previous)))
            out += previous
        else:
            out += bytes(a ^ b for a, b in zip(decrypt_block(keys, block), previous))
            previous = block
    return bytes(out)


def salt_and_iv(props):
    salt_size = (props[0] >> 7 & 1) + (props[1] >> 4)
    iv_size = (props[0] >> 6 & 1) + (props[1] & 0x0F)
    return (props[2:2 + salt_size],
            props[2 + salt_size:2 + salt_size + iv_size].ljust(16, b"\0"))


def derive_key(password, salt, power):
    secret = password.encode("utf-16-le")
    sha = hashlib.sha256()
    for i in range(1 << power):
        sha.update(salt + secret + struct.pack("<Q", i))
    return sha.digest()


class Reader:
    """The header's numbers and properties, each with where it lies."""

    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def byte(self):
        self.pos += 1
        return self.data[self.pos - 1]

    def number(self):
        first = self.byte()
        mask = 0x80
        value = 0
        for i in range(8):
            if first & mask == 0:
                return value | ((first & (mask - 1)) << (8 * i))
            value |= self.byte() << (8 * i)
            mask >>= 1
        return value


def parse_streams(reader):
    """PackInfo and UnpackInfo of a streams description: the pack position and sizes, and per
    folder its coders (id, properties offset and size) and unpack sizes, and where the folders'
    CRCs lie."""
    info = {"pack_pos": 0, "pack_sizes": [], "folders": [], "crc_offsets": []}
    while True:
        prop = reader.byte()
        if prop == 0x00:
            return info
        if prop == 0x06:
            info["pack_pos"] = reader.number()
            count = reader.number()
            while True:
                sub = reader.byte()
                if sub == 0x00:
                    break
                if sub == 0x09:
                    info["pack_sizes"] = [reader.number() for _ in range(count)]
                else:
                    raise ValueError("unexpected pack property %d" % sub)
        elif prop == 0x07:
            assert reader.byte() == 0x0B
            for _ in range(reader.number()):
                assert reader.byte() == 0x00
                coders = []
                for _ in range(reader.number()):
                    flags = reader.byte()
                    coder_id = reader.data[reader.pos:reader.pos + (flags & 0x0F)]
                    reader.pos += flags & 0x0F
                    assert flags & 0x10 == 0, "complex coders are not handled"
                    props_at, props_size = reader.pos, 0
                    if flags & 0x20:
                        props_size = reader.number()
                        props_at = reader.pos
                        reader.pos += props_size
                    coders.append((bytes(coder_id), props_at, props_size))
                for _ in range(len(coders) - 1):
                    reader.number()
                    reader.number()
                info["folders"].append({"coders": coders})
            assert reader.byte() == 0x0C
            for folder in info["folders"]:
                folder["unpack_sizes"] = [reader.number() for _ in folder["coders"]]
            prop = reader.byte()
            if prop == 0x0A:
                assert reader.byte() == 0x01, "every CRC is expected"
                for _ in info["folders"]:
                    info["crc_offsets"].append(reader.pos)
                    reader.pos += 4
                prop = reader.byte()
            assert prop == 0x00
        else:
            return info


def reencrypt(header, archive, password, power):
    """Re-encrypts the packed streams of the AES folders described by `header` (bytearray,
    changed in place) in `archive` (bytearray, changed in place)."""
    reader = Reader(header)
    kind = reader.byte()
    if kind == 0x01:
        assert reader.byte() == 0x04
    streams = parse_streams(reader)
    pack_at = 32 + streams["pack_pos"]
    for folder, size in zip(streams["folders"], streams["pack_sizes"]):
        for coder_id, props_at, props_size in folder["coders"]:
            if coder_id != AES_ID:
                continue
            props = bytes(header[props_at:props_at + props_size])
            old_power = props[0] & 0x3F
            salt, iv = salt_and_iv(props)
            plain = cbc(archive[pack_at:pack_at + size], derive_key(password, salt, old_power), iv,
                        False)
            archive[pack_at:pack_at + size] = cbc(plain, derive_key(password, salt, power), iv,
                                                  True)
            header[props_at] = (props[0] & 0xC0) | power
        pack_at += size
    return streams


def main():
    source, password, power, target = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    archive = bytearray(open(source, "rb").read())
    offset, size = struct.unpack("<QQ", archive[12:28])
    header = bytearray(archive[32 + offset:32 + offset + size])
    if header[0] == 0x17:
        # The encrypted header: its own data (a plain header) is re-encrypted after the folders
        # that header describes.
        streams = parse_streams(Reader(header, 1))
        folder = streams["folders"][0]
        coder_id, props_at, props_size = folder["coders"][0]
        assert len(folder["coders"]) == 1 and coder_id == AES_ID, "an AES-only header folder"
        props = bytes(header[props_at:props_at + props_size])
        salt, iv = salt_and_iv(props)
        pack_at = 32 + streams["pack_pos"]
        pack_size = streams["pack_sizes"][0]
        key = derive_key(password, salt, props[0] & 0x3F)
        plain = bytearray(cbc(archive[pack_at:pack_at + pack_size], key, iv, False))
        unpack_size = folder["unpack_sizes"][0]
        inner = bytearray(plain[:unpack_size])
        reencrypt(inner, archive, password, power)
        plain[:unpack_size] = inner
        header[streams["crc_offsets"][0]:streams["crc_offsets"][0] + 4] = struct.pack(
            "<I", zlib.crc32(bytes(inner)))
        archive[pack_at:pack_at + pack_size] = cbc(bytes(plain),
                                                   derive_key(password, salt, power), iv, True)
        header[props_at] = (props[0] & 0xC0) | power
    else:
        reencrypt(header, archive, password, power)
    archive[32 + offset:32 + offset + size] = header
    archive[28:32] = struct.pack("<I", zlib.crc32(bytes(header)))
    archive[8:12] = struct.pack("<I", zlib.crc32(bytes(archive[12:32])))
    open(target, "wb").write(archive)


if __name__ == "__main__":
    main()
