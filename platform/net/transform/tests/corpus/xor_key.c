/* XOR with a fixed 32-bit key, byte by byte; the state is the stream position. */
void xor_key(unsigned char* buf, unsigned int n, unsigned int* state) {
  const unsigned int key = 0x5AC3E817u;
  unsigned int pos = *state;
  unsigned char* end = buf + n;
  while (buf != end) {
    *buf++ ^= (unsigned char)(key >> ((pos & 3) * 8)) ^ (unsigned char)(pos >> 2);
    ++pos;
  }
  *state = pos;
}
