/* Each output byte adds the previous output byte and a running counter. */
void add_chain(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int prev = *state & 0xFF;
  unsigned int count = *state >> 8;
  unsigned int i;
  for (i = 0; i < n; ++i) {
    unsigned char out = (unsigned char)(buf[i] + prev + count);
    prev = out;
    count = (count + 1) & 0xFFFFFF;
    buf[i] = out;
  }
  *state = (count << 8) | prev;
}
