/* A generator whose keystream uses signed and unsigned division by values
   that depend on the state, plus signed comparisons. */
void lcg_div(unsigned char* buf, unsigned int n, unsigned int* state) {
  unsigned int s = *state;
  unsigned int i;
  for (i = 0; i < n; ++i) {
    unsigned int d = (s >> 20) | 1u;
    int sd = (int)(s ^ 0x9E3779B9u);
    int q = sd / (int)((s & 0x3F) + 3) - (sd % 7);
    unsigned int k = (s / d) + (s % d) + (unsigned int)q;
    if ((int)k < 0) k = ~k;
    buf[i] = (unsigned char)(buf[i] - (unsigned char)(k >> (s & 3)));
    s = s * 69069u + 1u + buf[i];
  }
  *state = s;
}
