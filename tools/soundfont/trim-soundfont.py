#!/usr/bin/env python3
"""Writes a soundfont that holds only the General MIDI presets a song uses.

    trim-soundfont.py SONG.mid FULL.sf2 OUT.sf2

The presets are the programs the song's channels change to (channel 10 takes its program from the
percussion bank 128), with the instruments and samples they use; everything else of the full
soundfont is left out, so that the browser build loads a small file. The output is a valid SF2
file: the same INFO list, the kept samples each followed by 46 zero points, the preset and
instrument zones with their indices renumbered.
"""
import struct
import sys

PERCUSSION_CHANNEL = 9
PERCUSSION_BANK = 128
INSTRUMENT_GENERATOR = 41
SAMPLE_GENERATOR = 53
SAMPLE_PADDING = 46


def variable_length(data, position):
    value = 0
    while True:
        byte = data[position]
        position += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, position


def song_presets(song):
    """The (bank, program) pairs a Standard MIDI File selects."""
    if song[:4] != b'MThd':
        raise ValueError('not a Standard MIDI File')
    tracks = struct.unpack('>H', song[10:12])[0]
    position = 8 + struct.unpack('>I', song[4:8])[0]
    presets = set()
    for _ in range(tracks):
        if song[position:position + 4] != b'MTrk':
            raise ValueError('a track is missing')
        end = position + 8 + struct.unpack('>I', song[position + 4:position + 8])[0]
        position += 8
        status = 0
        while position < end:
            _, position = variable_length(song, position)
            if song[position] & 0x80:
                status = song[position]
                position += 1
            if status == 0xFF:
                position += 1
                length, position = variable_length(song, position)
                position += length
            elif status in (0xF0, 0xF7):
                length, position = variable_length(song, position)
                position += length
            else:
                kind, channel = status & 0xF0, status & 0x0F
                if kind == 0xC0:
                    bank = PERCUSSION_BANK if channel == PERCUSSION_CHANNEL else 0
                    presets.add((bank, song[position]))
                position += 1 if kind in (0xC0, 0xD0) else 2
        position = end
    return presets


def chunks(data, start, end):
    """The (id, body) pairs of the RIFF chunks between start and end."""
    found = []
    while start + 8 <= end:
        ident = data[start:start + 4]
        size = struct.unpack('<I', data[start + 4:start + 8])[0]
        found.append((ident, data[start + 8:start + 8 + size]))
        start += 8 + size + (size & 1)
    return found


def records(body, size):
    return [body[i:i + size] for i in range(0, len(body), size)]


def chunk(ident, body):
    return ident + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')


def trim(song, full):
    if full[:4] != b'RIFF' or full[8:12] != b'sfbk':
        raise ValueError('not an SF2 soundfont')
    lists = {}
    for ident, body in chunks(full, 12, len(full)):
        if ident == b'LIST':
            lists[body[:4]] = body
    info = lists[b'INFO']
    samples = dict(chunks(lists[b'sdta'], 4, len(lists[b'sdta'])))[b'smpl']
    pdta = dict(chunks(lists[b'pdta'], 4, len(lists[b'pdta'])))
    phdr, pbag, pmod, pgen = (records(pdta[k], n) for k, n in ((b'phdr', 38), (b'pbag', 4), (b'pmod', 10), (b'pgen', 4)))
    inst, ibag, imod, igen = (records(pdta[k], n) for k, n in ((b'inst', 22), (b'ibag', 4), (b'imod', 10), (b'igen', 4)))
    shdr = records(pdta[b'shdr'], 46)

    wanted = song_presets(song)
    kept_presets = [i for i in range(len(phdr) - 1)
                    if (struct.unpack('<H', phdr[i][22:24])[0], struct.unpack('<H', phdr[i][20:22])[0]) in wanted]

    def bags_of(headers, bags, index, offset):
        first = struct.unpack('<H', headers[index][offset:offset + 2])[0]
        last = struct.unpack('<H', headers[index + 1][offset:offset + 2])[0]
        return range(first, last)

    def zone(bags, gens, mods, bag):
        g0, m0 = struct.unpack('<HH', bags[bag])
        g1, m1 = struct.unpack('<HH', bags[bag + 1])
        return gens[g0:g1], mods[m0:m1]

    instruments = sorted({struct.unpack('<H', g[2:4])[0]
                          for p in kept_presets for b in bags_of(phdr, pbag, p, 24)
                          for g in zone(pbag, pgen, pmod, b)[0] if struct.unpack('<H', g[:2])[0] == INSTRUMENT_GENERATOR})
    used_samples = {struct.unpack('<H', g[2:4])[0]
                    for i in instruments for b in bags_of(inst, ibag, i, 20)
                    for g in zone(ibag, igen, imod, b)[0] if struct.unpack('<H', g[:2])[0] == SAMPLE_GENERATOR}
    for s in list(used_samples):
        link = struct.unpack('<H', shdr[s][42:44])[0]
        if struct.unpack('<H', shdr[s][44:46])[0] & 0x0E and link < len(shdr) - 1:
            used_samples.add(link)
    sample_list = sorted(used_samples)
    sample_index = {old: new for new, old in enumerate(sample_list)}
    instrument_index = {old: new for new, old in enumerate(instruments)}

    data = bytearray()
    new_shdr = []
    for old in sample_list:
        record = shdr[old]
        start, end, loop_start, loop_end = struct.unpack('<IIII', record[20:36])
        offset = len(data) // 2
        data += samples[2 * start:2 * end] + b'\0' * (2 * SAMPLE_PADDING)
        shift = offset - start
        link = struct.unpack('<H', record[42:44])[0]
        new_link = sample_index.get(link, 0)
        new_shdr.append(record[:20] + struct.pack('<IIII', start + shift, end + shift, loop_start + shift, loop_end + shift) +
                        record[36:42] + struct.pack('<H', new_link) + record[44:46])
    new_shdr.append(b'EOS'.ljust(20, b'\0') + b'\0' * 26)

    def rebuild(headers, bags, gens, mods, kept, bag_offset, header_size, remap_generator, remap, terminal):
        new_headers, new_bags, new_gens, new_mods = [], [], [], []
        for index in kept:
            header = headers[index]
            new_headers.append(header[:bag_offset] + struct.pack('<H', len(new_bags)) + header[bag_offset + 2:])
            for bag in bags_of(headers, bags, index, bag_offset):
                zone_gens, zone_mods = zone(bags, gens, mods, bag)
                new_bags.append(struct.pack('<HH', len(new_gens), len(new_mods)))
                for generator in zone_gens:
                    operator, amount = struct.unpack('<HH', generator)
                    if operator == remap_generator:
                        amount = remap[amount]
                    new_gens.append(struct.pack('<HH', operator, amount))
                new_mods.extend(zone_mods)
        end = headers[-1]
        new_headers.append(terminal.ljust(20, b'\0') + end[20:bag_offset] + struct.pack('<H', len(new_bags)) +
                           end[bag_offset + 2:header_size])
        new_bags.append(struct.pack('<HH', len(new_gens), len(new_mods)))
        new_gens.append(b'\0' * 4)
        new_mods.append(b'\0' * 10)
        return [b''.join(part) for part in (new_headers, new_bags, new_mods, new_gens)]

    new_phdr, new_pbag, new_pmod, new_pgen = rebuild(phdr, pbag, pgen, pmod, kept_presets, 24, 38, INSTRUMENT_GENERATOR,
                                                     instrument_index, b'EOP')
    new_inst, new_ibag, new_imod, new_igen = rebuild(inst, ibag, igen, imod, instruments, 20, 22, SAMPLE_GENERATOR,
                                                     sample_index, b'EOI')
    body = (b'sfbk' + chunk(b'LIST', info) + chunk(b'LIST', b'sdta' + chunk(b'smpl', bytes(data))) +
            chunk(b'LIST', b'pdta' + chunk(b'phdr', new_phdr) + chunk(b'pbag', new_pbag) + chunk(b'pmod', new_pmod) +
                  chunk(b'pgen', new_pgen) + chunk(b'inst', new_inst) + chunk(b'ibag', new_ibag) +
                  chunk(b'imod', new_imod) + chunk(b'igen', new_igen) + chunk(b'shdr', b''.join(new_shdr))))
    missing = wanted - {(struct.unpack('<H', phdr[i][22:24])[0], struct.unpack('<H', phdr[i][20:22])[0])
                        for i in kept_presets}
    return b'RIFF' + struct.pack('<I', len(body)) + body, missing


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[1], 'rb') as song_file, open(sys.argv[2], 'rb') as full_file:
        trimmed, missing = trim(song_file.read(), full_file.read())
    if missing:
        sys.exit(f'trim-soundfont: the soundfont lacks the presets {sorted(missing)}')
    with open(sys.argv[3], 'wb') as out:
        out.write(trimmed)


if __name__ == '__main__':
    main()
