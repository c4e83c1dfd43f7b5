/* Rotate each byte by a state-driven amount, XOR it with the state, and mix
   the output back into the state with 32-bit rotates. */
void rot_xor(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int s = *state;
  unsigned int i;
  for (i = 0; i < n; ++i) {
    unsigned int b = buf[i];
    unsigned int r = s & 7;
    b = ((b << r) | (b >> ((8 - r) & 7))) & 0xFF;
    b ^= s >> 24;
    buf[i] = (unsigned char)b;
    s = ((s << 5) | (s >> 27)) ^ b;
    s += (s >> 13) | (s << 19);
  }
  *state = s;
}
