import { useEffect, useState } from 'preact/hooks';
import type { MessageArrival } from '../records';

/** Whether every message has arrived; a list with no arrival is complete from the start. */
export function useArrived(arrival: MessageArrival | undefined): boolean {
  const [complete, setComplete] = useState(() => arrival?.complete ?? true);
  useEffect(() => {
    if (!arrival) return undefined;
    return arrival.whenBeyond(Number.POSITIVE_INFINITY, () => setComplete(true));
  }, [arrival]);
  return complete;
}
