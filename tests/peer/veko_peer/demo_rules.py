"""The demo table's rules: tile codes, the win test with its decomposition
search and wild tiles, the scoring of the fans that the game switches on,
the FAN_RESULT record of a win, the claims a hand can make, and the simple
play of the seats the table plays itself.

A tile code is suit << 8 | rank << 4 | copy (copy 1 to 4). A tile in a meld
or a decomposition is a TILE_INFO triple (code, suit, rank): a wild tile
keeps its own code and takes the suit and rank it stands for. A meld is
(type, [TILE_INFO, ...]) with the meld types of the game: 1 chow, 2 pung,
3 pair, 4 exposed kong, 5 concealed kong, 7 three wild tiles not yet
chosen.
"""

import struct

CHOW, PUNG, PAIR, EXPOSED_KONG, CONCEALED_KONG, ALL_WILD = 1, 2, 3, 4, 5, 7
FAN_WORDS = 290
COMPLETE_MELDS = 5

# Situation flags of a win.
CTX_OWN_KONG, CTX_OTHER_KONG, CTX_LAST_COPY, CTX_LAST_TILES, CTX_SELF_DRAWN = 1, 2, 4, 8, 16
CTX_BANKER_FIRST, CTX_FIRST_SELF, CTX_FIRST_DISCARD, CTX_AFTER_KONG_DRAW = 32, 64, 128, 0x800

# Fan slots: value of each slot that scoring can count.
VALUES = {42: 88, 44: 1, 45: 1, 46: 1, 47: 3, 51: 4, 59: 2, 60: 3, 61: 1, 63: 1, 66: 2, 68: 1, 73: 1, 76: 1,
          77: 1, 78: 1, 79: 1, 100: 1, 111: 2}
SWITCHED_ON = (42, 47, 51, 59, 60, 61, 63, 66, 68, 73, 76, 77, 78, 79, 100, 111)
SUIT_RANKS = (9, 9, 9, 4, 3)


def code(suit, rank, copy=1):
    return (suit << 8) | (rank << 4) | copy


def suit_of(c):
    return (c >> 8) & 0xF


def rank_of(c):
    return (c >> 4) & 0xF


def same_kind(a, b):
    return not ((a ^ b) & 0xFF0)


def kind_index(suit, rank):
    return suit * 9 + rank if suit < 4 else rank + 31


def kind_of(c):
    return kind_index(suit_of(c), rank_of(c))


KINDS = [(s, r) for s in range(5) for r in range(SUIT_RANKS[s])]   # in kind-index order


def generic(suit, rank):
    return code(suit, rank, 0xF)


def wall_tiles():
    """The 136 tiles of suits 0 to 4, four copies of each kind."""
    return [code(s, r, c) for s, r in KINDS for c in range(1, 5)]


def wild_after(indicator):
    """The wild kind a hand plays with: the kind after the indicator's, round
    within its suit, as a generic code."""
    s, r = suit_of(indicator), rank_of(indicator)
    return generic(s, (r + 1) % SUIT_RANKS[s])


def is_wild(c, wild):
    return bool(wild) and wild != 0xFFFF and bool(c) and same_kind(c, wild)


def info(c):
    return (c, suit_of(c), rank_of(c))


def is_honour(t):
    return t[1] >= 3


def is_terminal(t):
    return t[1] < 3 and t[2] in (0, 8)


# -- the decomposition solver --------------------------------------------------

def _solve(tiles, nonwild, out, path):
    """Every split of tiles (sorted, the nonwild count first, then wild
    tiles) into chows and pungs; each complete split is appended to out as
    its melds, root to leaf."""
    if not tiles:
        out.append(list(path))
        return
    if nonwild == 0:
        out.append(path + [(ALL_WILD, tiles[:3])])
        return
    for o in range(3):
        step = _chow(tiles, nonwild, o)
        if step:
            _after(step, out, path)
    step = _pung(tiles, nonwild)
    if step:
        _after(step, out, path)


def _after(step, out, path):
    meld, rest, nonwild = step
    path = path + [meld]
    if len(rest) < 3:
        out.append(path)
    elif nonwild == 0:
        out.append(path + [(ALL_WILD, rest[:3])])
    else:
        _solve(rest, nonwild, out, path)


def _take_wild(wilds, n, suit, ranks):
    """Fills places from the end of the wild list; None when too few."""
    if len(wilds) < n:
        return None
    taken = []
    for rank in ranks:
        w = wilds.pop()
        taken.append((w[0], suit, rank))
    return taken


def _chow(tiles, nonwild, o):
    first = tiles[0]
    s, r = first[1], first[2]
    wilds = list(tiles[nonwild:])
    if s >= 3 or len(wilds) < o:
        return None
    if (r == 0 and o != 0) or (r == 1 and o == 2) or (r == 7 and o == 0) or (r == 8 and o != 2):
        return None
    places = [None, None, None]
    places[o] = first
    aside, i = [], 1
    if o != 2:
        while i < nonwild:
            t = tiles[i]
            if t[1] != s or t[2] > r + 2 - o:
                break
            place = t[2] - r + o
            if places[place] is None:
                places[place] = t
            else:
                aside.append(t)
            i += 1
            if places[2] is not None:
                break
    empty = [p for p in range(3) if places[p] is None]
    filled = _take_wild(wilds, len(empty), s, [r - o + p for p in empty])
    if filled is None:
        return None
    for p, t in zip(empty, filled):
        places[p] = t
    placed = sum(1 for p in range(3) if p not in empty)
    rest = aside + list(tiles[i:nonwild]) + wilds
    return (CHOW, places), rest, nonwild - placed


def _pung(tiles, nonwild):
    first = tiles[0]
    same = [first]
    i = 1
    while i < nonwild and len(same) < 3 and tiles[i][1:] == first[1:]:
        same.append(tiles[i])
        i += 1
    wilds = list(tiles[nonwild:])
    filled = _take_wild(wilds, 3 - len(same), first[1], [first[2]] * (3 - len(same)))
    if filled is None:
        return None
    return (PUNG, same + filled), list(tiles[i:nonwild]) + wilds, nonwild - len(same)


# -- scoring -------------------------------------------------------------------

class Hand:
    """What the win test reads: concealed tiles (tile 0 the tile tested),
    declared melds, the wild code, situation flags and winds."""

    def __init__(self, tiles, melds=(), wild=0, flags=0, prevalent=0, seat_wind=0):
        self.tiles = list(tiles)
        self.melds = [(t, [tuple(x) for x in ts]) for t, ts in melds]
        self.wild = wild
        self.flags = flags
        self.prevalent = prevalent
        self.seat_wind = seat_wind

    @property
    def exposed_kongs(self):
        return sum(1 for t, _ in self.melds if t == EXPOSED_KONG)

    @property
    def concealed_kongs(self):
        return sum(1 for t, _ in self.melds if t in (CONCEALED_KONG, 8, 9))


def _meld_places(meld):
    t, tiles = meld
    return tiles[:2] if t == PAIR else tiles[:3]


def _kind_counts(melds):
    k = [0] * 35
    for t, tiles in melds:
        if t in (CHOW, PUNG, PAIR):
            for x in tiles[:3 if t != PAIR else 2]:
                k[kind_index(x[1], x[2])] += 1
        elif t in (EXPOSED_KONG, CONCEALED_KONG):
            k[kind_index(tiles[0][1], tiles[0][2])] += 4
        elif t in (8, 9):
            for x in tiles:
                k[kind_index(x[1], x[2])] += 1
    return k


def _locate(melds, c):
    """(meld index, place) of the tile with exactly this code, or None."""
    for i, m in enumerate(melds):
        for p, x in enumerate(_meld_places(m)):
            if x[0] == c:
                return i, p
    return None


def score(hand, melds, winning):
    """Counts and total of a complete decomposition (declared melds first,
    the pair last) over the fans that the game switches on."""
    counts = [0] * 128
    on = set(SWITCHED_ON)
    total = 0
    declared = hand.melds
    solver = melds[len(declared):-1]
    flags = hand.flags

    def add(slot, n):
        nonlocal total
        if n > 0:
            counts[slot] = n
            total += VALUES[slot] * n

    def dragon(m):
        return m[1][0][1] == 4

    kinds = _kind_counts(melds)
    loc = _locate(melds, winning)
    t_info = melds[loc[0]][1][loc[1]] if loc else None
    t_meld = melds[loc[0]] if loc else None
    for slot in range(128):
        if slot not in on:
            continue
        n = 0
        if slot == 47:
            n = 1 if sum(1 for t, _ in melds if t in (PUNG, EXPOSED_KONG, CONCEALED_KONG)) >= 4 else 0
        elif slot == 51:
            if len(declared) == 4 and counts[47]:
                total -= VALUES[47] * counts[47]
                counts[47] = 0
                on.add(78)
                n = 1
        elif slot == 59:
            n = sum(1 for m in declared if m[0] == EXPOSED_KONG and dragon(m))
        elif slot == 60:
            n = sum(1 for m in declared if m[0] == CONCEALED_KONG and dragon(m))
        elif slot == 61:
            n = sum(1 for m in melds if m[0] == PUNG and dragon(m))
        elif slot == 63:
            n = sum(1 for c in kinds[:34] if c >= 4) - hand.exposed_kongs - hand.concealed_kongs
        elif slot == 66:
            n = sum(1 for m in declared if m[0] == CONCEALED_KONG and not dragon(m))
        elif slot == 68:
            if t_info and t_meld[0] == CHOW and is_terminal(t_info) and not flags & CTX_BANKER_FIRST:
                others = sum(1 for m in melds for x in _meld_places(m) if is_terminal(x) or is_honour(x))
                n = 1 if others == 1 else 0
            if n:
                on.discard(76)
                on.discard(78)
        elif slot == 73:
            n = sum(1 for m in declared if m[0] == EXPOSED_KONG and not dragon(m))
        elif slot == 76:
            if t_info and t_meld[0] == CHOW and not flags & CTX_BANKER_FIRST:
                first = t_meld[1][0][2]
                s = t_info[1]
                starts = [m[1][0][2] for m in solver if m[0] == CHOW and m[1][0][1] == s and m is not t_meld]
                if first == 0 and loc[1] == 2 and 2 not in starts:
                    n = 1
                elif first == 6 and loc[1] == 0 and 4 not in starts:
                    n = 1
            if n:
                on.discard(77)
                on.discard(78)
        elif slot == 77:
            if t_info and t_meld[0] == CHOW and loc[1] == 1 and not flags & CTX_BANKER_FIRST:
                r = t_info[2] + 1   # counted from 1
                s = t_info[1]
                starts = [m[1][0][2] + 1 for m in solver if m[0] == CHOW and m[1][0][1] == s and m is not t_meld]
                clash = {2: (2,), 8: (6,)}.get(r, (r - 2, r))
                n = 0 if any(x in starts for x in clash) else 1
            if n:
                on.discard(76)
                on.discard(78)
        elif slot == 78:
            pair = melds[-1]
            if not flags & CTX_BANKER_FIRST and any(x[0] == winning for x in pair[1][:2]):
                n = 1
        elif slot == 111:
            n = sum(1 for m in declared if m[0] in (8, 9))
        add(slot, n)
    if flags & CTX_LAST_TILES and flags & CTX_SELF_DRAWN:
        add(44, 1)
    if flags & CTX_OWN_KONG:
        add(45, 1)
        on.add(79)
    if flags & CTX_OTHER_KONG:
        add(46, 1)
    if 79 in on and flags & CTX_SELF_DRAWN:
        add(79, 1)
    if 100 in on and flags & CTX_AFTER_KONG_DRAW:
        add(100, 1)
    if total == 0:
        total = VALUES[42]
    return total, counts


def _resolve_wild(hand, melds, winning):
    """The best-scoring choice for a wild pair and an all-wild meld."""
    pair_wild = melds[-1][0] == PAIR and all(is_wild(x[0], hand.wild) for x in melds[-1][1]) and \
        melds[-1][1][0][1:] == (None, None)
    pairs = [melds[-1]]
    if pair_wild:
        pairs = [(PAIR, [(x[0], s, r) for x in melds[-1][1]]) for s, r in KINDS]
    best = None
    for pair in pairs:
        base = melds[:-1] + [pair]
        wild_at = [i for i, m in enumerate(base) if m[0] == ALL_WILD]
        choices = [base]
        if wild_at:
            i = wild_at[0]
            ws = base[i][1]
            alts = [(CHOW, [(ws[p][0], s, r + p) for p in range(3)]) for s in range(3) for r in range(7)]
            alts += [(PUNG, [(w[0], s, r) for w in ws]) for s, r in KINDS]
            choices = [base[:i] + [a] + base[i + 1:] for a in alts]
        for c in choices:
            total, counts = score(hand, c, winning)
            if best is None or total > best[0]:
                best = (total, counts, c)
    return best


def _shape_ok(melds):
    tiles = [x for m in melds for x in _meld_places(m)]
    if not all(any(x[1] == s for x in tiles) for s in (0, 1, 2)):
        return False
    if not (any(m[0] in (PUNG, EXPOSED_KONG, CONCEALED_KONG, 8, 9) for m in melds) or
            any(x[1] == 4 for x in tiles)):
        return False
    return any(is_terminal(x) or is_honour(x) for x in tiles) or any(m[0] in (8, 9) for m in melds)


def _sort_key(wild):
    return lambda t: (1 if is_wild(t[0], wild) else 0, t[1] * 16 + t[2])


def judge(hand):
    """The win test: None for no win, else (total, counts, melds) of the best
    decomposition: the declared melds, the solver's melds, the pair."""
    n = len(hand.tiles)
    if n % 3 != 2 or n > 14 or n > 14 - 3 * len(hand.melds):
        return None
    if any(suit_of(c) >= 5 for c in hand.tiles):
        return None
    if not any(t in (CHOW, PUNG, EXPOSED_KONG) for t, _ in hand.melds):
        return None
    winning = hand.tiles[0]
    tiles = sorted((info(c) for c in hand.tiles), key=_sort_key(hand.wild))
    wild = [t for t in tiles if is_wild(t[0], hand.wild)]
    plain = [t for t in tiles if not is_wild(t[0], hand.wild)]
    candidates = []
    i = 0
    while i < len(plain):
        j = i
        while j < len(plain) and plain[j][1:] == plain[i][1:]:
            j += 1
        if j - i >= 2:
            candidates.append(([plain[i], plain[i + 1]], plain[:i] + plain[i + 2:], wild))
        elif wild:
            w = wild[-1]
            candidates.append(([plain[i], (w[0],) + plain[i][1:]], plain[:i] + plain[i + 1:], wild[:-1]))
        i = j
    if len(wild) >= 2:
        candidates.append(([(wild[-2][0], None, None), (wild[-1][0], None, None)], plain, wild[:-2]))
    best = None
    for pair, rest_plain, rest_wild in candidates:
        solutions = []
        _solve(rest_plain + rest_wild, len(rest_plain), solutions, [])
        for sol in solutions:
            melds = list(hand.melds) + list(reversed(sol)) + [(PAIR, pair)]
            if len(melds) != COMPLETE_MELDS:
                continue
            total, counts, chosen = _resolve_wild(hand, melds, winning)
            if not _shape_ok(chosen):
                continue
            if best is None or total > best[0]:
                best = (total, counts, chosen)
    return best


# The client's result window shows a win's fan lines one by one: the first
# after the outcome sound (4 s; 1 s when no sound plays), then one every 2 s.
RESULT_SOUND_SECONDS, RESULT_LINE_SECONDS = 4, 2


def fan_lines(counts):
    """How many fan lines the client lists for these counts: one for each
    counted slot, slot 63 one for each kind of four tiles."""
    return sum(1 for n in counts if n > 0) + max(counts[63] - 1, 0)


def result_start_seconds(counts, least):
    """The start delay of a win's result: at least `least`, and long
    enough for the window to show every fan line before its start button
    can be pressed."""
    lines = fan_lines(counts)
    return max(least, RESULT_SOUND_SECONDS + RESULT_LINE_SECONDS * lines if lines else 0)


def fan_result(hand, best, winning, flowers=()):
    """The 290-word FAN_RESULT of a win, as the server fills it."""
    total, counts, melds = best
    w = [0] * FAN_WORDS
    w[0] = total
    w[1:129] = counts
    w[129] = 0
    for i, (t, tiles) in enumerate(melds[:6]):
        base = 130 + 13 * i
        for p, x in enumerate(list(tiles)[:4]):
            w[base + 3 * p:base + 3 * p + 3] = list(x)
        w[base + 12] = t
    w[259] = COMPLETE_MELDS
    w[260] = winning
    for i, c in enumerate(list(flowers)[:8]):
        w[261 + 3 * i:264 + 3 * i] = list(info(c))
    w[285] = min(len(flowers), 8)
    w[286] = (hand.prevalent + 48) << 4
    w[287] = (hand.seat_wind + 48) << 4
    w[288] = len(hand.melds)
    w[289] = hand.flags
    return struct.pack("<%di" % FAN_WORDS, *w)


# -- claims and the play of the seats ---------------------------------------------

def chow_options(hand_codes, discard, wild):
    """The chows (three codes in rank order) the hand can make on a discard."""
    if is_wild(discard, wild) or suit_of(discard) >= 3:
        return []
    s, r = suit_of(discard), rank_of(discard)
    found = {}
    for off in (-2, -1, 1, 2):
        for c in hand_codes:
            if suit_of(c) == s and rank_of(c) == r + off and not is_wild(c, wild):
                found[off] = c
                break
    out = []
    for window in ((-2, -1), (-1, 1), (1, 2)):
        if all(o in found for o in window):
            out.append(sorted([discard] + [found[o] for o in window], key=rank_of))
    return out


def pung_codes(hand_codes, discard, wild, n=2):
    """n tiles of the discard's kind from the hand, or None."""
    if is_wild(discard, wild):
        return None
    same = [c for c in hand_codes if same_kind(c, discard)]
    return same[:n] if len(same) >= n else None


def concealed_kongs(hand_codes):
    kinds = {}
    for c in hand_codes:
        kinds.setdefault(c & 0xFF0, []).append(c)
    return [v[:4] for v in kinds.values() if len(v) >= 4]


def added_kongs(hand_codes, melds):
    """(hand tile, pung meld index) for each declared pung the hand can add to."""
    out = []
    for i, (t, tiles) in enumerate(melds):
        if t == PUNG:
            for c in hand_codes:
                if same_kind(c, tiles[0][0]):
                    out.append((c, i))
                    break
    return out


def _potential(codes, wild):
    """How close a set of tiles is to melds: pairs, runs and suits kept."""
    plain = sorted(c for c in codes if not is_wild(c, wild))
    kinds = {}
    for c in plain:
        kinds[c & 0xFF0] = kinds.get(c & 0xFF0, 0) + 1
    value = 0
    for k, n in kinds.items():
        value += {1: 0, 2: 4, 3: 9}.get(n, 12)
        s, r = k >> 8, (k >> 4) & 0xF
        if s < 3:
            for d, v in ((1, 3), (2, 1)):
                if ((s << 8) | ((r + d) << 4)) in kinds:
                    value += v
    suits = {suit_of(c) for c in plain}
    value += 2 * sum(1 for s in (0, 1, 2) if s in suits)
    return value


def choose_discard(hand_codes, wild):
    """The tile a seat the table plays gives away: the one whose loss keeps
    the most melds in reach; wild tiles stay while any other tile is left."""
    candidates = [c for c in hand_codes if not is_wild(c, wild)] or list(hand_codes)
    best, best_value = None, None
    for c in candidates:
        rest = list(hand_codes)
        rest.remove(c)
        v = _potential(rest, wild)
        if best_value is None or v > best_value:
            best, best_value = c, v
    return best
