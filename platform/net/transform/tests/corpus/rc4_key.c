/* An RC4-style keystream: every call builds its 256-byte permutation on the
   stack from the state word, then XORs the buffer with the stream; the state
   word moves on by the byte count. Its own inverse for the same state. */
void rc4_key(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned char perm[256];
  unsigned int key = *state;
  unsigned int i, j = 0, k;
  for (i = 0; i < 256; ++i) perm[i] = (unsigned char)i;
  for (i = 0; i < 256; ++i) {
    unsigned char t = perm[i];
    j = (j + t + (unsigned char)(key >> ((i & 3) * 8))) & 255;
    perm[i] = perm[j];
    perm[j] = t;
  }
  i = j = 0;
  for (k = 0; k < n; ++k) {
    unsigned char t;
    i = (i + 1) & 255;
    t = perm[i];
    j = (j + t) & 255;
    perm[i] = perm[j];
    perm[j] = t;
    buf[k] ^= perm[(perm[i] + t) & 255];
  }
  *state = key * 2654435761u + n;
}
