/* Substitution through a 256-byte table that sits inside the function's own
   code, found with call/pop; elsewhere the same table is computed. */
#if defined(__i386__)
#define SBOX_TABLE(t)                                         \
  __asm__ volatile("call 1f\n\t"                              \
                   ".set sbox_i, 0\n\t"                       \
                   ".rept 256\n\t"                            \
                   ".byte ((sbox_i * 167 + 13) & 255)\n\t"    \
                   ".set sbox_i, sbox_i + 1\n\t"              \
                   ".endr\n"                                  \
                   "1:\n\t"                                   \
                   "pop %0"                                   \
                   : "=r"(t))
#define SBOX(t, i) ((t)[i])
#else
#define SBOX_TABLE(t) (t) = 0
/* Must give the same values as the .byte expression above: i = 2 gives 347 & 255 = 91 in both. */
#define SBOX(t, i) ((unsigned char)(((i) * 167 + 13) & 255))
#endif

void sbox(unsigned char* buf, unsigned int n, unsigned int* state) {
  const unsigned char* table;
  unsigned int s = *state;
  unsigned int i;
  /* On i386 the call pushes the address of the byte after it, which is the table's first entry,
     and jumps over the 256 bytes; the pop takes that address and leaves the stack balanced. */
  SBOX_TABLE(table);
  (void)table;
  for (i = 0; i < n; ++i) {
    /* The mask keeps x within the table's 256 entries. */
    unsigned int x = (buf[i] ^ s) & 0xFF;
    unsigned char out = SBOX(table, x);
    buf[i] = out;
    s = (s >> 8) | ((unsigned int)(out ^ (s & 0xFF)) << 24);
  }
  *state = s;
}
