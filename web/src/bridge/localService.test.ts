import { describe, expect, it } from 'vitest';
import { isLoopbackHost } from './localService';

describe('the local service is asked only from a loopback origin', () => {
  it.each([
    ['localhost', true],
    ['LOCALHOST', true],
    ['lumora.localhost', true],
    ['127.0.0.1', true],
    ['127.4.5.6', true],
    ['[::1]', true],
    ['localhost.skole.example', false],
    ['127.0.0.1.skole.example', false],
    ['10.0.0.1', false],
    ['192.168.1.20', false],
    ['skole.example', false],
    ['', false],
  ])('%s → %s', (host, loopback) => {
    expect(isLoopbackHost(host)).toBe(loopback);
  });
});
