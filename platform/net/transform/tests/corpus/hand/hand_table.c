/* Native twin of hand_table.S. */
void hand_table(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int s = *state;
  unsigned int i;
  for (i = 0; i < n; ++i) {
    unsigned int x = (buf[i] ^ s) & 0xFF;
    unsigned char out = (unsigned char)((x * 29 + 7) & 255);
    buf[i] = out;
    /* The byte shifted out returns at the top mixed with out, and keys the fourth byte after this. */
    s = (s >> 8) | ((unsigned int)(out ^ (s & 0xFF)) << 24);
  }
  *state = s;
}
