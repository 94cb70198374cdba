// The folded texts of a conversation as narrow bytes (see narrowText), one after another in a
// single buffer, and the scan that finds which of them hold a needle. Where the engine has
// WebAssembly's 128-bit operations the buffer is the kernel's memory and the kernel tries
// sixty-four positions a step (measured in WebKit over 15 MB of texts: 1 ms for a needle found
// nowhere, 2-4 ms for one found in a fifth to a third of them, where the engine's own string
// search takes 11-16 ms). Elsewhere a plain loop does the same work.
import kernelBytes from './scanKernel.wat';
import { NARROW_SEPARATOR, narrowInto, narrowRoom } from './narrowText';
import { scanScalar } from './scalarScan';
import { withRoom } from '../growing';

const PAGE_BYTES = 65536;
/** Bytes the kernel may read past the texts and past the needle. */
const KERNEL_SLACK = 64;
/**
 * Scans of the first texts after which the engine has compiled the kernel in its fastest tier
 * (measured in WebKit: the first scan of 10 MB took 8 ms before them, 3 ms after). The compiled
 * module, and so its tier, is shared by every index of the page.
 */
const WARM_SCANS = 32;
const WARM_BYTES = 1 << 16;
let warmScans = 0;

/** Which texts hold a needle (see `NarrowTexts.find`). */
export interface FoundTexts {
  count: number;
  bits: Uint32Array;
}

interface KernelExports {
  memory: WebAssembly.Memory;
  find(length: number, needle: number, needleLength: number, out: number): number;
}

let kernelModule: WebAssembly.Module | null | undefined;

/** The compiled kernel, or null where the engine cannot run it. */
function compiledKernel(): WebAssembly.Module | null {
  if (kernelModule === undefined) {
    kernelModule = typeof WebAssembly === 'object' && WebAssembly.validate(kernelBytes)
      ? new WebAssembly.Module(kernelBytes)
      : null;
  }
  return kernelModule;
}

export class NarrowTexts {
  /** The kernel, chosen when the first text comes, so that a list never folded costs no instance. */
  private kernel: KernelExports | null | undefined;
  private bytes = new Uint8Array(0);
  private length = 0;
  private count = 0;

  /** `scan` chooses the kernel ("auto": the fastest the engine runs) so that tests can try both. */
  constructor(private readonly scan: 'auto' | 'scalar' = 'auto') {}

  /** Adds a text given as the first `length` units of its folded form. */
  append(units: Uint16Array, length: number): void {
    this.makeRoom(this.length + narrowRoom(length));
    this.length = narrowInto(units, length, this.bytes, this.length);
    this.bytes[this.length++] = NARROW_SEPARATOR;
    this.count++;
  }

  /**
   * The texts that hold the folded, non-empty `needle`: how many, and a bit set with bit t % 32 of
   * word t / 32 set for the t-th text added. The bit set is a view that the next call or addition
   * overwrites.
   */
  find(needle: string): FoundTexts {
    return this.findWithin(needle, this.length);
  }

  /**
   * Runs the kernel over the first texts until the engine has brought it to its fastest tier,
   * or until `shouldStop`; returns true once it has, or when there is nothing to warm.
   */
  warmUp(shouldStop: () => boolean): boolean {
    if (!this.kernel || this.length === 0) return true;
    while (warmScans < WARM_SCANS) {
      if (shouldStop()) return false;
      this.findWithin('e', Math.min(this.length, WARM_BYTES));
      warmScans++;
    }
    return true;
  }

  /** `find` over the texts in the first `within` bytes. */
  private findWithin(needle: string, within: number): FoundTexts {
    const units = new Uint16Array(needle.length);
    for (let i = 0; i < needle.length; i++) units[i] = needle.charCodeAt(i);
    const needleAt = this.length;
    // The bit set follows the needle at the next multiple of four; the kernel reads whole blocks
    // of 16 bytes from any text position and from the needle.
    const outAt = (needleAt + narrowRoom(units.length) + 3) & ~3;
    const words = (this.count + 31) >>> 5;
    this.makeRoom(outAt + words * 4 + KERNEL_SLACK);
    const needleLength = narrowInto(units, units.length, this.bytes, needleAt) - needleAt;
    const bits = new Uint32Array(this.bytes.buffer, outAt, words).fill(0);
    const count = this.kernel
      ? this.kernel.find(within, needleAt, needleLength, outAt)
      : scanScalar(this.bytes, within, needleAt, needleLength, bits);
    return { count, bits };
  }

  /** Grows the buffer, at least twofold, until it holds `needed` bytes. */
  private makeRoom(needed: number): void {
    if (needed <= this.bytes.length) return;
    if (this.kernel === undefined) {
      const module = this.scan === 'auto' ? compiledKernel() : null;
      this.kernel = module ? (new WebAssembly.Instance(module).exports as unknown as KernelExports) : null;
      if (this.kernel) this.bytes = new Uint8Array(this.kernel.memory.buffer);
    }
    if (needed <= this.bytes.length) return;
    if (!this.kernel) {
      this.bytes = withRoom(this.bytes, needed);
      return;
    }
    const pages = this.bytes.length / PAGE_BYTES;
    this.kernel.memory.grow(Math.max(Math.ceil(needed / PAGE_BYTES), pages * 2) - pages);
    this.bytes = new Uint8Array(this.kernel.memory.buffer);
  }
}
