import { BookOpen, Handshake, Leaf, ShoppingBasket, Wrench, type LucideIcon } from 'lucide-react';

/** The kinds of hit in the order their groups are shown; hits of any other kind are not shown. */
export const searchKindMeta: { entityType: string; label: string; icon: LucideIcon }[] = [
  { entityType: 'journal', label: 'Journal', icon: BookOpen },
  { entityType: 'maintenance', label: 'Task', icon: Wrench },
  { entityType: 'pantry', label: 'Pantry', icon: ShoppingBasket },
  { entityType: 'barter', label: 'Barter', icon: Handshake },
  { entityType: 'crop', label: 'Crop', icon: Leaf },
];
