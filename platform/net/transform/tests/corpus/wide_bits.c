/* 64-bit arithmetic and bit operations as compilers emit them for plain C:
   a 64-bit state mixed with shifts and rotates by data-dependent counts
   (double shifts), bit tests and sets on words and arrays (bit tests), and
   the lowest and highest set bits (bit scans). */
/* The block is entered at its first byte: no helper functions before it. */
#define LOW_BIT(v) ((v) ? (unsigned int)__builtin_ctz(v) : 32u)
#define HIGH_BIT(v) ((v) ? 31u - (unsigned int)__builtin_clz(v) : 32u)

/* Tuned for current processors, where compilers test bits with BT. */
#if defined(__i386__)
__attribute__((target("tune=generic")))
#endif
void wide_bits(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned long long s = ((unsigned long long)*state << 32) | (*state ^ 0x9E3779B9u);
  unsigned int seen[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  unsigned int i;
  for (i = 0; i < n; ++i) {
    unsigned int c = (unsigned int)(s >> 58);          /* 0..63 */
    unsigned long long r = (s << c) | (s >> ((64 - c) & 63));
    unsigned int b = buf[i];
    unsigned int word = (unsigned int)(r >> 13);
    if (word & (1u << (b & 31))) b ^= 0x5A;           /* bit test */
    if (seen[b >> 5] & (1u << (b & 31))) b += 1;       /* bit test in an array */
    seen[b >> 5 & 7] |= 1u << (b & 31);                 /* bit set */
    seen[(b + 3) >> 5 & 7] &= ~(1u << ((b + 3) & 31));  /* bit reset */
    word &= ~(1u << (b & 15));                           /* bit reset */
    word ^= 1u << (c & 31);                              /* bit complement */
    b ^= LOW_BIT(word) + (HIGH_BIT((unsigned int)r) << 2);
    buf[i] = (unsigned char)b;
    s = r ^ ((unsigned long long)b << (c & 31)) ^ (s >> 7);
  }
  *state = (unsigned int)(s >> 32) ^ (unsigned int)s;
}
