/* XOR keystream from a linear congruential generator; its own inverse. */
void xor_lcg(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int s = *state;
  unsigned int i;
  for (i = 0; i < n; ++i) {
    s = s * 1103515245u + 12345u;
    buf[i] ^= (unsigned char)(s >> 16);
  }
  *state = s;
}
